#!/usr/bin/env bash
# Kills the program with SIGKILL at each save point (the sync and the rename of
# every file it replaces, INTERVALS.CSV and UNITS.CSV too, the removal of a deleted car's
# file, the save of recorded work before an end by a signal or Break, and the
# append to the history: before its write and before its sync), on the screen
# and in the commands that write (interval, odometer, notify, service, unit), and checks that every data
# file then holds its old or its new content, whole, that the history holds the
# first of the records a whole run appends, reads whole (every line but the cut
# one laid out is a record), holds no record twice and no service its car
# file lacks, that every car the directory lists still has its file, and that
# the next start removes the temporary files and runs normally. A kill point
# counts only when the trace shows the program ended by the injected SIGKILL.
# Then the same for `kelvoran import --apply` (see its part below).
# Ends with the count of kill points reached and of those that left bad data.
# Usage: kill_points.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup kill-points
keep_server
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }

# The keys of each scenario, ending on the status screen or the directory.
first_run() { send Space; wait_row "Car Make:"; send Ford Enter Taurus Enter 1990 Enter 900 Enter; }
# Enter alone at the mileage: a reading typed would be a history append before the save.
save_on_f7() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send Enter; wait_row "{F7}=DIRECTORY"; send F7; }
add_second() { send Space; wait_row "Directory of Vehicles"; send IC; wait_row "Car Make:"; send Saab Enter 900 Enter 1979 Enter 1200 Enter; }
delete_second() { send Space; wait_row "Directory of Vehicles"; send Down DC; wait_row "Delete (Y/N)?"; send y; }
# The deleted car's rows go from INTERVALS.CSV: a save of its own.
delete_with_intervals() { delete_second; }
# The deleted car's row goes from UNITS.CSV: a save of its own.
delete_with_units() { delete_second; }

on_status() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send Enter; wait_row "{F7}=DIRECTORY"; }
f3_edit() { on_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send 9000 Enter; sleep 0.2; send Escape; }
f5_update() { on_status; send F5; wait_row "{ENTER}=Change/Edit"; send Enter; wait_row "Place of Update:"; send 1400 Enter Enter Garage Enter; sleep 0.2; send Escape; }
# The car file a link into another folder: the file it leads to is replaced.
save_through_link() { save_on_f7; }
# Ended from outside while F5 or F3 holds a recorded change: the save before the end.
first_form() { send F5; wait_row "{ENTER}=Change/Edit"; send Enter; wait_row "Place of Update:"; send 1400 Enter 01-15-1994 Enter Garage Enter; wait_row "01-15-1994"; }
sigterm_after_f5_form() { on_status; first_form; kill -s TERM "$(program_pid)"; }
sighup_after_f3_edit() { on_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send 9000 Enter; sleep 0.2; kill -s HUP "$(program_pid)"; }
sigquit_after_f5_form() { on_status; first_form; kill -s QUIT "$(program_pid)"; }
break_in_second_form() { on_status; first_form; send Down Enter; wait_row "Place of Update:"; send 1300 Enter C-c; sleep 1; }
report_to_disk() { on_status; send F9; wait_row "{F3}=Extended"; send F9; wait_row "(S)creen"; send d; wait_row "Press a key to continue"; send k; }

# Commands from the shell, no terminal: their arguments.
cmd_interval_set() { echo interval --item 14 --months 6; }
cmd_odometer() { echo odometer --date 01-20-2026 1000; }
# Every item due within 7500 miles: a list delivered (to standard output), NOTIFY.STATE written.
cmd_notify() { echo notify --within 7500; }
# The car file saved, then the history's record, paid.
cmd_service() { echo service --item 6 --mileage 950 --date 01-20-2026 --place Garage --cost 41.10; }
# UNITS.CSV saved, then the car file with its intervals in km.
cmd_unit() { echo unit km --convert-intervals; }

send() { tm send-keys -t run "$@"; }
# The program itself: under strace, the tracer's child.
program_pid() {
    local pid inner
    pid=$(child_pid run) || return 1
    inner=$(pgrep -P "$pid" | head -n 1)
    echo "${inner:-$pid}"
}
wait_row() { wait_for_row_text run "$1" 20 || { fail "$scenario: '$1' did not show"; screen_text run; }; }

cut_record="2026-01-02T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,serv"
# A data directory with one car, or none for the first run.
lay_out() {
    rm -rf "$work/data" "$work/store" && mkdir "$work/data" "$work/store"
    [ "$1" = first_run ] && return
    printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$work/data/KELVORAN.CFG"
    # A history whose last record a kill cut short: the appends read its end and go past it.
    printf '%s\r\n%s\r\n%s' "Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost" \
        "2026-01-01T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,900,01-01-2026,," \
        "$cut_record" >"$work/data/HISTORY.CSV"
    # Numbers without the blanks this program writes around them: every save changes the bytes.
    for i in $(seq 17); do printf 'Item %d\r\n7500\r\n\r\n900\r\n\r\n0\r\n' "$i"; done >"$work/data/FORDTAUR.90"
    if [ "$1" = delete_second ] || [ "$1" = delete_with_intervals ] || [ "$1" = delete_with_units ]; then
        printf ' 2 \r\nFORD\r\nTAURUS\r\n1990\r\nSAAB\r\n900_\r\n1979\r\n' >"$work/data/KELVORAN.CFG"
        cp "$work/data/FORDTAUR.90" "$work/data/SAAB900_.79"
    fi
    if [ "$1" = delete_with_intervals ] || [ "$1" = cmd_interval_set ]; then
        printf 'Car file,Item,Part name,Months\r\nFORDTAUR.90,3,Item 3,12\r\nSAAB900_.79,14,Item 14,6\r\n' >"$work/data/INTERVALS.CSV"
    fi
    if [ "$1" = delete_with_units ]; then
        printf 'Car file,Unit,Intervals converted\r\nFORDTAUR.90,km,no\r\nSAAB900_.79,km,yes\r\n' >"$work/data/UNITS.CSV"
    fi
    if [ "$1" = save_through_link ]; then
        mv "$work/data/FORDTAUR.90" "$work/store/FORDTAUR.90"
        ln -s ../store/FORDTAUR.90 "$work/data/FORDTAUR.90"
    fi
}

# Runs a command scenario in the data directory, under strace when a kill point is given.
run_command() {
    local kill=${1:-} call only=""
    local -a args
    read -r -a args <<<"$("$scenario")"
    rm -f "$work/trace"
    if [ -n "$kill" ]; then
        call=${kill%%:*}
        case $call in *@*) only="-P $work/data/${call#*@}"; call=${call%%@*} ;; esac
        # shellcheck disable=SC2086
        (cd "$work/data" && exec strace -f -o "$work/trace" $only -e trace="$call" -e inject="$call:signal=SIGKILL:when=${kill#*:}" \
            "$program" "${args[@]}" >/dev/null 2>&1)
    else
        (cd "$work/data" && exec "$program" "${args[@]}" >/dev/null 2>&1)
    fi
    status=$?
}

# Runs the scenario, under strace when a kill point is given, until the program
# ends or is killed.
run_scenario() {
    local kill=${1:-}
    case $scenario in cmd_*) run_command "$kill"; return ;; esac
    local launcher="$work/launch.sh"
    if [ -n "$kill" ]; then
        # call@FILE:N: the Nth call on that file only (strace -P).
        local call=${kill%%:*} only=""
        case $call in *@*) only="-P $work/data/${call#*@}"; call=${call%%@*} ;; esac
        printf '#!/bin/sh\nexec strace -f -o "%s" %s -e trace=%s -e inject=%s:signal=SIGKILL:when=%s "%s"\n' \
            "$work/trace" "$only" "$call" "$call" "${kill#*:}" "$program" >"$launcher"
    else
        printf '#!/bin/sh\nexec "%s"\n' "$program" >"$launcher"
    fi
    chmod +x "$launcher"
    rm -f "$work/trace"
    tm kill-session -t run 2>/dev/null
    start_in_shell run 80 25 "$launcher" "$work/data"
    wait_row "<<< Press any key to continue >>>"
    "$scenario"
    sleep 0.3
    send Escape
    status=$(ended_with run) || { send Escape; status=$(ended_with run); }
}

# The exit status the shell shows after the end, waited for and read from the
# pane with its wrapped rows joined: killed on a row's right side, the program
# leaves the cursor there and the status line wraps, even within a word.
ended_with() {
    local deadline=$(($(now_ms) + 15000))
    until tm capture-pane -p -J -t "$1" | grep -qF "ended with status"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.02
    done
    tm capture-pane -p -J -t "$1" | sed -n 's/.*ended with status \([0-9]*\).*/\1/p' | head -n 1
}

snapshot() { (cd "$1" && for f in *; do [ -f "$f" ] && [ "$f" != HISTORY.CSV ] && echo "$f $(md5sum <"$f" | cut -c1-32)"; done); }

# The history's records without the moment they were recorded, which differs from run to run.
history_records() { (cd "$work/data" && "$program" history --csv | cut -d, -f2-); }

# The history reads, and holds the first records of a whole run: an append is
# there whole or not at all, and none is ever rewritten.
history_is_a_beginning() {
    [ -e "$work/data/HISTORY.CSV" ] || return 0
    local got
    got=$(history_records) || { fail "$scenario, kill at $kill: the history does not read"; return 1; }
    [ "${whole_history#"$got"}" != "$whole_history" ] || [ "$got" = "$whole_history" ] && return 0
    fail "$scenario, kill at $kill: the history is not a beginning of a whole run's: $got"
    return 1
}

# The history reads whole: every line but its header and the cut record laid
# out is a record its readers take, and none is in it twice. Each service in
# it is in its car file (saved before the service is appended): the last
# service of an item is that item's date, mileage and place.
history_is_sound() {
    local file="$work/data/HISTORY.CSV" records lines twice car event item mileage date place key got
    [ -e "$file" ] || return 0
    records=$(cd "$work/data" && "$program" history --csv | tail -n +2 | tr -d '\r') ||
        { fail "$scenario, kill at $kill: the history does not read"; return 1; }
    lines=$(tail -n +2 "$file" | tr -d '\r' | grep -vxF "$cut_record")
    [ "$lines" = "$records" ] || { fail "$scenario, kill at $kill: lines of the history are no records: $(diff <(echo "$lines") <(echo "$records"))"; return 1; }
    twice=$(grep -v '^$' <<<"$lines" | sort | uniq -d)
    [ -z "$twice" ] || { fail "$scenario, kill at $kill: records in the history twice: $twice"; return 1; }
    local -A last=()
    while IFS=, read -r _ car _ _ _ event item _ mileage date place _; do
        [ "$event" = service ] && last["$car $item"]="$date,$mileage,$place"
    done <<<"$records"
    for key in "${!last[@]}"; do
        car=${key% *} item=${key#* }
        # Date, mileage and place of the item, without the blanks and quotes around them.
        got=$(sed -n "$((6 * item - 3)),$((6 * item - 1))p" "$work/data/$car" | tr -d '\r' | sed 's/^[ "]*//; s/[ "]*$//' | paste -sd,)
        [ "$got" = "${last[$key]}" ] ||
            { fail "$scenario, kill at $kill: a service of $key in the history is not in its car file (${last[$key]}; the file: $got)"; return 1; }
    done
    return 0
}

# Every car the directory lists loads: the export reads them all. Before the
# first directory file is written there is nothing to load.
listed_cars_load() {
    [ -f "$work/data/KELVORAN.CFG" ] || return 0
    (cd "$work/data" && "$program" export >/dev/null 2>"$work/export.err") && return 0
    fail "$scenario, kill at $kill: the directory lists a car that does not load: $(cat "$work/export.err")"
    return 1
}

kills=0
bad=0
for scenario in first_run save_on_f7 add_second delete_second delete_with_intervals delete_with_units f3_edit f5_update report_to_disk \
    save_through_link sigterm_after_f5_form sighup_after_f3_edit sigquit_after_f5_form break_in_second_form \
    cmd_interval_set cmd_odometer cmd_notify cmd_service cmd_unit; do
    lay_out "$scenario"; old=$(snapshot "$work/data"); old_history=$(history_records)
    run_scenario; new=$(snapshot "$work/data"); whole_history=$(history_records)
    [ "$old" != "$new" ] || [ "$old_history" != "$whole_history" ] || fail "$scenario: the scenario changes some file"
    kill=none; history_is_sound || true
    for kill in fsync:1 fsync:2 rename:1 rename:2 unlink:1 write@HISTORY.CSV:1 pread64@HISTORY.CSV:1 fsync@HISTORY.CSV:1; do
        lay_out "$scenario"
        run_scenario "$kill"
        # A run that ends by itself (the call not reached) is no kill point.
        if [ "$status" != 137 ] || ! grep -q '+++ killed by SIGKILL +++' "$work/trace" 2>/dev/null; then
            echo "(not reached: $scenario, kill at $kill)"
            continue
        fi
        kills=$((kills + 1))
        ok=1
        for f in "$work/data"/* "$work/data"/.kelvoran-*; do
            [ -f "$f" ] || continue
            name=$(basename "$f")
            case $name in .kelvoran-* | HISTORY.CSV) continue ;; esac
            line="$name $(md5sum <"$f" | cut -c1-32)"
            grep -qxF "$line" <<<"$old"$'\n'"$new" || { ok=0; fail "$scenario, kill at $kill: $name is neither old nor new"; }
        done
        if [ "$scenario" = save_through_link ]; then
            [ "$(readlink "$work/data/FORDTAUR.90")" = ../store/FORDTAUR.90 ] ||
                { ok=0; fail "$scenario, kill at $kill: the link is not kept"; }
            # Beside the link's target: a folder this program does not clean.
            ls -A "$work/store" | grep -q '^\.kelvoran-' && echo "($scenario, kill at $kill: a temporary file is left beside the link's target)"
        fi
        listed_cars_load || ok=0
        history_is_a_beginning || ok=0
        history_is_sound || ok=0
        # The next start cleans up and runs.
        tm kill-session -t run 2>/dev/null
        start_in_shell run 80 25 "$program" "$work/data"
        if wait_for_row_text run "<<< Press any key to continue >>>" 20; then
            left=$(cd "$work/data" && ls -A | grep -c '^\.kelvoran-')
            [ "$left" = 0 ] || { ok=0; fail "$scenario, kill at $kill: $left temporary file(s) left after the next start"; }
        else
            ok=0; fail "$scenario, kill at $kill: the next start does not run"; screen_text run
        fi
        if [ $ok = 1 ]; then
            pass "$scenario, kill at $kill: every file old or new, every listed car loads, the history whole and once, the next start clean"
        else
            bad=$((bad + 1))
        fi
    done
done

# kelvoran import --apply, killed at each of its writes: the history takes the
# records in one append before the car file is saved, so a kill leaves every
# data file old or new and the history with none of the records or all of
# them; a second run then completes the import (it adds no record twice and
# saves the car file) and leaves no temporary file.
printf '%s\r\n' "Date,Description,Cost,Notes,Odometer,Tags" "1/6/2025,Oil Change,\$48.99,\"Mobil 1, filter\",38412,," \
    "3/22/2025,Tire Rotation,\$25.00,,41120,," "6/15/2025,Oil Change,\$52.49,,43980,," >"$work/export.csv"
# The subshell's own word on a killed command goes.
import_apply() { (cd "$work/data" && "$@" import --car 1 --date-order mdy --apply "$work/export.csv" >/dev/null 2>"$work/import.err") 2>/dev/null; }
scenario=import_apply
lay_out import; old=$(snapshot "$work/data"); old_history=$(history_records)
import_apply "$program" || fail "import --apply: $(cat "$work/import.err")"
new=$(snapshot "$work/data"); whole_history=$(history_records)
[ "$old" != "$new" ] && [ "$old_history" != "$whole_history" ] || fail "import --apply changes no file"
for kill in fsync:1 fsync:2 fsync:3 rename:1 write@HISTORY.CSV:1 pread64@HISTORY.CSV:1 fsync@HISTORY.CSV:1; do
    lay_out import
    call=${kill%%:*} only=""
    case $call in *@*) only="-P $work/data/${call#*@}"; call=${call%%@*} ;; esac
    # shellcheck disable=SC2086
    import_apply strace -f -o "$work/trace" $only -e trace="$call" -e inject="$call":signal=SIGKILL:when="${kill#*:}" "$program"
    status=$?
    if [ "$status" != 137 ] || ! grep -q '+++ killed by SIGKILL +++' "$work/trace" 2>/dev/null; then
        echo "(not reached: import --apply, kill at $kill)"
        continue
    fi
    kills=$((kills + 1))
    ok=1
    for f in "$work/data"/*; do
        [ -f "$f" ] || continue
        name=$(basename "$f")
        [ "$name" = HISTORY.CSV ] && continue
        grep -qxF "$name $(md5sum <"$f" | cut -c1-32)" <<<"$old"$'\n'"$new" || { ok=0; fail "import, kill at $kill: $name is neither old nor new"; }
    done
    got=$(history_records) || { ok=0; fail "import, kill at $kill: the history does not read"; }
    [ "$got" = "$old_history" ] || [ "$got" = "$whole_history" ] ||
        { ok=0; fail "import, kill at $kill: the history holds part of the import: $got"; }
    listed_cars_load || ok=0
    import_apply "$program" || { ok=0; fail "import, kill at $kill: the second run fails: $(cat "$work/import.err")"; }
    [ "$(history_records)" = "$whole_history" ] || { ok=0; fail "import, kill at $kill: after a second run the history is not the whole run's"; }
    [ "$(snapshot "$work/data")" = "$new" ] || { ok=0; fail "import, kill at $kill: after a second run the files are not the whole run's"; }
    left=$(cd "$work/data" && ls -A | grep -c '^\.kelvoran-')
    [ "$left" = 0 ] || { ok=0; fail "import, kill at $kill: $left temporary file(s) left after the second run"; }
    if [ $ok = 1 ]; then
        pass "import --apply, kill at $kill: every file old or new, the history without the import or with all of it, a second run completes it"
    else
        bad=$((bad + 1))
    fi
done

[ "$kills" -ge 10 ] || fail "only $kills kill points reached"
echo "$kills kill points reached, $bad bad"
tmux_finish "kill points"
