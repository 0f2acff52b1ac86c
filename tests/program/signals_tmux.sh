#!/usr/bin/env bash
# SIGINT, SIGTERM, SIGHUP and SIGQUIT on every screen, and every other signal
# whose default ends the process, end the program with the terminal given back
# (its modes too) and the status 128 + the signal. No data file changes,
# except that a change recorded in F3 or F5 is saved first, with the bytes that
# leaving F3 or F5 would have written. The faults (SIGSEGV and the like), after
# which nothing can be saved, give the terminal back and end the process as
# the signal does. A write past the file size limit is no signal that ends it.
# Usage: signals_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup signals
# A printer that can never be reached, for the printer dialogue.
export KELVORAN_PRINTER=$work/no/such/folder/printer
# A sanitizer's own handlers for the faults would end the program otherwise
# than the signal does.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0
keep_server

send() { tm send-keys -t run "$@"; }
wait_row() { wait_for_row_text run "$1" 20 || { fail "$screen: '$1' did not show"; screen_text run; }; }

# The keys that reach each screen from the welcome screen.
reach_status() { to_status_screen run 1500 "$screen"; }
reach_directory() { send Space; wait_row "Directory of Vehicles"; }
reach_add_form() { send Space; wait_row "Directory of Vehicles"; send IC; wait_row "Car Make:"; send Sa; }
reach_mileage_entry() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send 12; }
reach_help() { reach_status; send F1; wait_row "Main Menu Help"; }
reach_welcome() { :; }
reach_f3_field() { reach_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send 12; }
reach_f5_form() { reach_status; send F5; wait_row "{ENTER}=Change/Edit"; send Down Enter; wait_row "Place of Update:"; send 14; }
reach_f3_after_edit() { reach_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send C-y 9000 Enter; wait_row "9000  Item 1"; }
reach_f5_after_form() {
    reach_status; send F5; wait_row "{ENTER}=Change/Edit"; send Down Enter; wait_row "Place of Update:"
    send 1400 Enter 01-15-1994 Enter Garage Enter; wait_row "01-15-1994"
}
reach_screen_report() { reach_status; send F9; wait_row "{F3}=Extended"; send F3; wait_row "(S)creen"; send s; wait_row "Press any key to continue"; }
reach_printer_dialogue() { reach_status; send F9; wait_row "{F3}=Extended"; send F7; wait_row "(S)creen"; send p; wait_row "NOT ONLINE"; }

lay_out() {
    rm -rf "$work/data" && mkdir "$work/data"
    printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$work/data/KELVORAN.CFG"
    for i in $(seq 17); do printf 'Item %d\r\n 7500 \r\n\r\n 900 \r\n\r\n 0 \r\n' "$i"; done >"$work/data/FORDTAUR.90"
}
# Without the history: it takes the reading typed on the way to the screen,
# before the signal, which itself writes nothing.
snapshot() { (cd "$work/data" && ls -A | grep -vx HISTORY.CSV && cat -- *[!V] 2>/dev/null | md5sum); }

start_run() {
    tm kill-session -t run 2>/dev/null
    start_keeping_modes run 80 25 "$program" "$work/data"
    wait_row "<<< Press any key to continue >>>"
}

# The files as leaving F3 or F5 there, and then the program, leaves them.
files_after_leaving() {
    lay_out
    start_run
    "reach_$screen"
    send Escape; wait_row "{F7}=DIRECTORY"; send Escape
    wait_for_end run >/dev/null || fail "$screen: leaving ends the program"
    snapshot
}

for screen in welcome directory add_form mileage_entry status help f3_field f5_form f3_after_edit f5_after_form \
    screen_report printer_dialogue; do
    lay_out
    expected=$(snapshot) what="files unchanged"
    case $screen in *_after_*)
        expected=$(files_after_leaving) what="saved as leaving saves"
        [ "$expected" != "$(lay_out && snapshot)" ] || fail "$screen: leaving changes the car file" ;;
    esac
    for signal in INT TERM HUP QUIT; do
        lay_out
        start_run
        "reach_$screen"
        sleep 0.2
        kill -s "$signal" "$(child_pid run)"
        check_given_back run "SIG$signal on the $screen screen" $((128 + $(kill -l "$signal")))
        check_modes_given_back run "SIG$signal on the $screen screen"
        check "SIG$signal on the $screen screen: $what" "$(snapshot)" "$expected"
    done
done

# The other signals whose default ends the process, each on a screen with
# recorded work (by turns F3 after an edit and F5 after a form).
saved_f3=$(screen=f3_after_edit files_after_leaving)
saved_f5=$(screen=f5_after_form files_after_leaving)
turn=0
for signal in USR1 USR2 PIPE ALRM VTALRM PROF XCPU XFSZ IO STKFLT PWR RTMIN RTMIN+1 RTMAX; do
    turn=$((turn + 1))
    if [ $((turn % 2)) = 1 ]; then screen=f3_after_edit expected=$saved_f3; else screen=f5_after_form expected=$saved_f5; fi
    lay_out
    start_run
    "reach_$screen"
    sleep 0.2
    kill -s "$signal" "$(child_pid run)"
    check_given_back run "SIG$signal on the $screen screen" $((128 + $(kill -l "$signal")))
    check_modes_given_back run "SIG$signal on the $screen screen"
    check "SIG$signal on the $screen screen: saved as leaving saves" "$(snapshot)" "$expected"
done

# The faults: the terminal given back, the process ended by the signal (the
# shell's 128 + the signal), no file changed; no core is left.
for signal in SEGV BUS FPE ILL ABRT TRAP SYS; do
    screen=f3_after_edit
    lay_out
    expected=$(snapshot)
    start_run
    "reach_$screen"
    sleep 0.2
    kill -s "$signal" "$(child_pid run)"
    check_given_back run "SIG$signal on the $screen screen" $((128 + $(kill -l "$signal")))
    check_modes_given_back run "SIG$signal on the $screen screen"
    check "SIG$signal on the $screen screen: files unchanged, no core" "$(snapshot)" "$expected"
done

# Past the file size limit the save in F3 fails as on a full disk (error 61,
# which ends the program there by the error route): the kernel's SIGXFSZ with
# the failed write is no signal that ends it.
lay_out
tm kill-session -t run 2>/dev/null
start_keeping_modes run 80 25 "$program" "$work/data" "ulimit -f 1"
wait_row "<<< Press any key to continue >>>"
screen=f3_after_edit
reach_f3_after_edit
send Escape
expect_row run "a save past the file size limit: the error route" "Hit any key to return to system"
sleep 0.5  # keys typed before the message are dropped
send Space
expect_row run "a save past the file size limit: the error's message left" "stopped by error 61 (Disk full)"
status=$(wait_for_end run)
check "a save past the file size limit: not ended by SIGXFSZ" "$([ "$status" != 153 ] && echo yes)" yes
check_modes_given_back run "a save past the file size limit"

tmux_finish "signals"
