#!/usr/bin/env bash
# The benchmarks: builds the program and bench/pty_session, drives the program
# through every screen in a pseudo-terminal of 80x25 and prints each figure
# beside its floor or its peer, all measured in this run, and each goal as a
# ratio. Figures, not tests: nothing here fails on a slow machine.
#
# The peers: `true` (run by its full path, timed to its exit as the program is
# timed to its first screen), dialog and whiptail showing a menu of ten items
# (where they are installed: this script installs nothing), their menu moves
# beside the program's highlight moves, and `cat` reading the terminal for the
# idle figure. An update's floor is the fewest bytes of xterm's sequences that
# make the same change, worked out from the cells that changed
# (bench/update_floor.hpp says how).
#
# Usage: bash bench/run.sh [build directory, default build]
# KELVORAN_BENCH_ROUNDS sets the number of start-up rounds (default 31).
set -eu

cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j --target kelvoran pty_session history_append >/dev/null
pty=$(realpath "$build/pty_session")
append=$(realpath "$build/history_append")
rounds=${KELVORAN_BENCH_ROUNDS:-31}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program as it is installed: stripped (its debug information, read from
# the disk, would make the cold start twice as long).
program=$work/kelvoran
strip -o "$program" "$build/kelvoran" 2>/dev/null || cp "$build/kelvoran" "$program"
export LC_ALL=C.UTF-8
terminal=(TERM=xterm-256color ESCDELAY=25)
printer_missing=KELVORAN_PRINTER=$work/no-such-folder/printer

# Every peer by its full path: no PATH search inside a timing.
true_path=$(type -P true)
dialog_path=$(type -P dialog || true)
whiptail_path=$(type -P whiptail || true)

# Keys as xterm sends them with the keypad in application mode.
F1='\eOP' F3='\eOR' F5='\e[15~' F7='\e[18~' F9='\e[20~' UP='\eOA' DOWN='\eOB' LEFT='\eOD' RIGHT='\eOC' INSERT='\e[2~'

one_car() {
    rm -rf "$1" && mkdir -p "$1"
    printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$1/KELVORAN.CFG"
    for i in $(seq 17); do
        printf 'Item %d\r\n 7500 \r\n01-02-1990\r\n %d \r\nGarage\r\n 12.5 \r\n' "$i" $((i % 2 ? 900 : 5000))
    done >"$1/FORDTAUR.90"
}

repeat() { for _ in $(seq "$1"); do echo "$2"; done; }

# A session through every screen. $1: seconds idle on the status screen, $2: in the printer dialogue.
session_script() {
    cat <<END
expect <<< Press any key to continue >>>
mark welcome
key load-directory x
expect FORD           TAURUS
key load-car \r
expect Last known Mileage
type 9000\r
expect {F1}=HELP
idle status $1
END
    for _ in 1 2 3 4 5; do
        echo "key to-help $F1"
        echo "expect Main Menu Help"
        echo "key status-redraw x"
        echo "expect {F1}=HELP"
    done
    echo "key open-f5 $F5"
    echo "expect {ENTER}=Change/Edit"
    repeat 16 "key f5-move $DOWN"
    repeat 16 "key f5-move $UP"
    echo 'type \e'
    echo "expect {F1}=HELP"
    echo "key open-f3 $F3"
    echo "expect {ENTER}=Edit     {ESC}=Quit"
    repeat 16 "key f3-move $DOWN"
    repeat 2 "key f3-move $RIGHT"
    repeat 2 "key f3-move $LEFT"
    echo 'type \e'
    echo "expect {F1}=HELP"
    cat <<END
type $F9
expect {F9}=All
type $F9
expect (S)creen, (D)isk, or (P)rinter
key report s
keyuntil report {F1}=HELP|x
type $F9
expect {F9}=All
type $F7
expect (S)creen, (D)isk, or (P)rinter
type p
expect The Printer is NOT
idle printer $2
type \e
expect {F1}=HELP
key directory $F7
expect Directory of Vehicles
type $INSERT
expect Car Make:
type Honda\r
type Civic\r
type 1995\r
type 100\r
expect HONDA
key directory-move $DOWN
key directory-move $DOWN
key directory-move $DOWN
key directory-move $DOWN
type \r
expect Last known Mileage
type 9000\r
expect {F1}=HELP
end escape \e
END
}

echo "The program through every screen..." >&2
one_car "$work/plain"
(cd "$work/plain" && "$pty" "${terminal[@]}" "$printer_missing" -- "$program" < <(session_script 10 5)) >"$work/plain.out"

# A process that blocks reading the terminal, for the idle figure: measured
# once it runs and sleeps, so that its start is not in it.
printf 'idle status 10\n' | "$pty" "${terminal[@]}" -- "$(type -P cat)" >"$work/cat.out"

# The peers' menu: ten items in a list of ten rows.
menu_items=()
for i in $(seq 10); do menu_items+=("$i" "Item $i"); done
# The peer's command line, in the array `peer` (one word per argument: the
# title has blanks).
peer_command() {
    case $1 in
        dialog) peer=("$dialog_path" --menu "Choose an item" 20 50 10 "${menu_items[@]}") ;;
        whiptail) peer=("$whiptail_path" --menu "Choose an item" 20 50 10 "${menu_items[@]}") ;;
    esac
}
peers=()
[ -n "$dialog_path" ] && peers+=(dialog)
[ -n "$whiptail_path" ] && peers+=(whiptail)

# One start, to the first screen (the peers' to their menu) or, for true, to its exit.
start_once() {
    case $1 in
        kelvoran)
            (cd "$work/start" && printf 'expect <<< Press any key to continue >>>\nmark first\n' |
                "$pty" "${terminal[@]}" -- "$program") ;;
        true) "$pty" --time-to-exit -- "$true_path" ;;
        *) peer_command "$1"
           printf 'expect Item 10\nmark first\n' | "$pty" "${terminal[@]}" -- "${peer[@]}" ;;
    esac
}

echo "Start-up, $rounds rounds of each, interleaved..." >&2
mkdir -p "$work/start" && one_car "$work/start"
starters=(kelvoran true "${peers[@]}")
for _ in $(seq "$rounds"); do
    for s in "${starters[@]}"; do start_once "$s" >>"$work/start-$s.out"; done
done

# Cold: each start after the page cache is dropped, where that is allowed.
cold=no
if (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    cold=yes
    echo "Cold start-up, 7 rounds of each..." >&2
    for _ in $(seq 7); do
        for s in "${starters[@]}"; do
            sync && echo 3 >/proc/sys/vm/drop_caches
            start_once "$s" >>"$work/cold-$s.out"
        done
    done
fi

# Escape to the end of the process: a lone Escape (its 25 ms delay), an Escape
# as a CSI u key (no delay).
echo "Escape to the end..." >&2
for escape in '\e' '\e[27u'; do
    for _ in $(seq 7); do
        one_car "$work/escape"
        (cd "$work/escape" && printf 'expect <<< Press any key to continue >>>\ntype x\nexpect FORD\ntype \\r\nexpect Last known\ntype 9000\\r\nexpect {F1}=HELP\nend escape %s\n' "$escape" |
            "$pty" "${terminal[@]}" -- "$program") >>"$work/escape-$([ "$escape" = '\e' ] && echo lone || echo csi).out"
    done
done

# The peers' menus: nine moves down, then Escape.
for p in "${peers[@]}"; do
    peer_command "$p"
    { echo "expect Item 10"; repeat 9 "key menu-move $DOWN"; echo 'end escape \e'; } |
        "$pty" "${terminal[@]}" -- "${peer[@]}" >"$work/menu-$p.out" 2>/dev/null || true
done

# Ten cars with every item at the readers' limit of 32767 bytes, and the
# directory and car files padded to the 8 MiB they bound a file at.
echo "Ten cars at the size limit..." >&2
big=$work/big
mkdir -p "$big"
python3 - "$big" <<'PY'
import sys
folder = sys.argv[1]
item, limit = 32767, 8 << 20
def padded(lines):
    body = b"".join(line + b"\r\n" for line in lines)
    filler = b"x" * (item - 2) + b"\r\n"
    while len(body) + len(filler) <= limit:
        body += filler
    return body + b"y" * (limit - len(body))
def text(head):
    return head + b"z" * (item - len(head))
def number(value):
    return b" " * (item - len(value) - 1) + value + b" "
cars = []
for n in range(10):
    make, model, year = text(b"MK%02d" % n), text(b"MD%02d" % n), b" " * (item - 2) + b"%02d" % (90 + n % 10)
    cars += [make, model, year]
    lines = []
    for i in range(17):
        lines += [text(b"Item %d " % (i + 1)), number(b"7500"), b"01-02-1990", number(b"900"), text(b"Garage "), number(b"12.5")]
    name = ("MK%02d" % n)[:4] + ("MD%02d" % n)[:4] + "." + "%02d" % (90 + n % 10)
    open(f"{folder}/{name}", "wb").write(padded(lines))
open(f"{folder}/KELVORAN.CFG", "wb").write(padded([b" 10 "] + cars))
PY
largest=$(stat -c %s "$big"/* | sort -n | tail -n 1)
(cd "$big" && "$pty" "${terminal[@]}" -- "$program" <<'END'
expect <<< Press any key to continue >>>
memory welcome
key load-directory x
expect MK00
memory directory
key load-car \r
expect Last known Mileage
memory car
type 9000\r
expect {F1}=HELP
end escape \e
END
) >"$work/big.out" 2>"$work/big.err" || { echo "the ten cars at the limit did not load:"; cat "$work/big.err"; }

# A history of 100,000 records (decades of ten cars): services of every item
# and odometer readings, in the order they were recorded.
history=$work/history
mkdir -p "$history"
python3 - "$history" <<'PY'
import sys
folder = sys.argv[1]
cars = [("CAR%d" % n, "MOD%d" % n, "1990") for n in range(10)]
open(f"{folder}/KELVORAN.CFG", "wb").write(b"".join(
    [b" 10 \r\n"] + [f"{m}\r\n{o}\r\n{y}\r\n".encode() for m, o, y in cars]))
for m, o, y in cars:
    open(f"{folder}/{m}{o}.90", "wb").write(b"".join(
        f"Item {i}\r\n 7500 \r\n01-02-1990\r\n 900 \r\nGarage\r\n 12.5 \r\n".encode() for i in range(1, 18)))
lines = [b"Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost\r\n"]
for r in range(100000):
    m, o, y = cars[r % 10]
    mileage = 900 + (r // 10) * 20
    stamp = "%04d-%02d-%02dT08:15:03" % (1990 + r // 3000, r // 250 % 12 + 1, r % 28 + 1)
    date = "%02d-%02d-%04d" % (r // 250 % 12 + 1, r % 28 + 1, 1990 + r // 3000)
    if r // 10 % 18 == 17:
        lines.append(f"{stamp},{m}{o}.90,{m},{o},{y},odometer,,,{mileage},{date},,\r\n".encode())
    else:
        item = r // 10 % 17 + 1
        lines.append(f"{stamp},{m}{o}.90,{m},{o},{y},service,{item},Item {item},{mileage},{date},\"Joe's, Main St\",12.5000\r\n".encode())
open(f"{folder}/HISTORY.CSV", "wb").write(b"".join(lines))
PY
F2='\eOQ' F6='\e[17~'
echo "A history of 100,000 records..." >&2
(cd "$history" && "$pty" "${terminal[@]}" -- "$program" <<END
expect <<< Press any key to continue >>>
key load-directory x
expect CAR0
key load-car \r
expect Last known Mileage
type 999000\r
expect {F1}=HELP
key open-f5 $F5
expect {ENTER}=Change/Edit
$(repeat 5 "key f5-move $DOWN")
key history-f2 $F2
expect Services 1 to 17
key history-page \e[6~
key history-back \e
expect {ENTER}=Change/Edit
key history-f2 $F2
expect Services 1 to 17
type \e
expect {ENTER}=Change/Edit
type \e
expect {F1}=HELP
key costs-f6 $F6
expect Costs by Item
key costs-year $RIGHT
expect Costs by Year
type \e
expect {F1}=HELP
end escape \e
END
) >"$work/history.out" 2>"$work/history.err" || { echo "the history session failed:"; cat "$work/history.err"; }
for _ in $(seq 11); do
    start=$(date +%s%N)
    (cd "$history" && "$program" due >/dev/null) || true  # status 1: some item is overdue
    echo $((($(date +%s%N) - start) / 1000))
done >"$work/due.us"
for _ in $(seq 11); do
    start=$(date +%s%N)
    (cd "$history" && "$program" costs >/dev/null)
    echo $((($(date +%s%N) - start) / 1000))
done >"$work/costs.us"
# Time intervals on every item of the ten cars: due by either rule, with the estimates of --days.
python3 - "$history/INTERVALS.CSV" <<'PY'
import sys
rows = ["Car file,Item,Part name,Months"]
rows += ["CAR%dMOD%d.90,%d,Item %d,%d" % (n, n, i, i, 6 + i) for n in range(10) for i in range(1, 18)]
open(sys.argv[1], "w", newline="").write("\r\n".join(rows) + "\r\n")
PY
for _ in $(seq 11); do
    start=$(date +%s%N)
    (cd "$history" && "$program" due --days 30 >/dev/null) || true
    echo $((($(date +%s%N) - start) / 1000))
done >"$work/due-days.us"
# notify works out the same list, and writes it only when it is new (the first
# round): what is timed is the reading. Its state is not left for the rounds after.
for _ in $(seq 11); do
    start=$(date +%s%N)
    (cd "$history" && "$program" notify --days 30 >/dev/null)
    echo $((($(date +%s%N) - start) / 1000))
done >"$work/notify.us"
rm -f "$history/NOTIFY.STATE"
# F4 over the same history and intervals: drawn with the car file's dates (the
# lines of the rate's years read), then with none that reads (the whole
# history read for every item's last service).
F4='\eOS'
due_dates_session() {
    (cd "$history" && "$pty" "${terminal[@]}" -- "$program" <<END
expect <<< Press any key to continue >>>
key load-directory x
expect CAR0
key load-car \r
expect Last known Mileage
type 999000\r
expect {F1}=HELP
$(for _ in $(seq 9); do printf 'key due-f4 %s\nexpect {ENTER}=Change Months\nkey due-move %s\nkey due-back \\e\nexpect {F1}=HELP\n' "$F4" "$DOWN"; done)
end escape \e
END
    ) >"$1" 2>"$work/due-dates.err" || { echo "the due-dates session failed:"; cat "$work/due-dates.err"; }
}
echo "F4 over a history of 100,000 records..." >&2
due_dates_session "$work/due-dates.out"
cp "$history/CAR0MOD0.90" "$work/CAR0MOD0.90"
sed -i 's/^01-02-1990\r$/spring\r/' "$history/CAR0MOD0.90"
due_dates_session "$work/due-dates-unread.out"
mv "$work/CAR0MOD0.90" "$history/CAR0MOD0.90"
rm "$history/INTERVALS.CSV"
for _ in $(seq 11); do
    start=$(date +%s%N)
    "$program" --version >/dev/null
    echo $((($(date +%s%N) - start) / 1000))
done >"$work/version.us"
(cd "$history" && "$append" 21) >"$work/append.out"
(cd "$history" && head -c 1000000 HISTORY.CSV >small.csv && mkdir -p small && cp KELVORAN.CFG ./*.90 small/ &&
    mv small.csv small/HISTORY.CSV && cd small && "$append" 21) >"$work/append-small.out"

# An import of a LubeLogger export of 100,000 services into one car: planned,
# applied, and applied again (every row then in the history already), each
# timed with its peak memory.
importing=$work/import
one_car "$importing"
python3 - "$work/import.csv" <<'PY'
import random, sys
random.seed(7)
services = ["Oil Change", "Tire Rotation", "Brake fluid flush", "Engine air filter", "Transmission fluid change",
            "Coolant flush", "Spark plugs", "Fuel filter"]
rows, odometer = ["Date,Description,Cost,Notes,Odometer,Tags"], 1000
for r in range(100000):
    odometer += random.randint(5, 60)
    rows.append(f'{r // 334 % 12 + 1}/{r % 28 + 1}/{1990 + r // 4000},{services[r % 8]},"${random.randint(10, 1500)}.{r % 100:02d}",'
                f'"Shop {r % 50}, visit {r}",{odometer},maintenance')
open(sys.argv[1], "w").write("\r\n".join(rows) + "\r\n")
PY
# Microseconds and the peak resident kilobytes of one run of the command (the
# memory by GNU time, whose own few pages are all it adds; none without it).
gnu_time=$(type -P time || true)
timed() {
    local start kb=""
    start=$(date +%s%N)
    if [ -n "$gnu_time" ]; then
        kb=$("$gnu_time" -f %M "$@" 2>&1 >/dev/null | tail -n 1)
    else
        "$@" >/dev/null
    fi
    echo "us=$((($(date +%s%N) - start) / 1000)) maxrss_kb=$kb"
}
for run in plan apply again; do
    option=$([ "$run" = plan ] || echo --apply)
    (cd "$importing" && timed "$program" import --car 1 --date-order mdy $option "$work/import.csv") >"$work/import-$run.out" ||
        echo "the import ($run) failed" >&2
done
import_kb=$(($(stat -c %s "$work/import.csv") / 1024))

# --- the table ----------------------------------------------------------------

# Values of field $3 on the lines of file $1 that start with "$2 " (a key's
# label, "mark first", ...), one a line.
values() { sed -n "s/^$2 \(.* \)\{0,1\}$3=\([0-9-]*\).*/\2/p" "$1" 2>/dev/null; }
keyed() { values "$1" "key $2" "$3"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "" }'; }
p95() { sort -n | awk '{ v[NR] = $1 } END { if (NR) { i = int(NR * 0.95 + 0.999); print v[(i > NR) ? NR : i] } else print "" }'; }
most() { sort -n | tail -n 1; }
ms() { awk -v u="$1" 'BEGIN { if (u == "") print "-"; else printf "%.2f ms", u / 1000 }'; }
percent() { awk -v u="$1" -v s="$2" 'BEGIN { if (u == "") print "-"; else printf "%.3f%%", u / (s * 1e6) * 100 }'; }
mb() { awk -v k="$1" 'BEGIN { if (k == "") print "-"; else printf "%.1f MB", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }
# "yes" when the awk condition on a and b holds.
met() { awk -v a="$1" -v b="$2" "BEGIN { if (a == \"\" || b == \"\") print \"-\"; else print (($3) ? \"yes\" : \"no\") }"; }
# The medians of one field over the keys labelled $2...: all the values pooled.
pooled() { local file=$1 field=$2; shift 2; for k in "$@"; do keyed "$file" "$k" "$field"; done; }
missing() { echo "$1 not installed"; }

row() { printf '| %-50s | %-19s | %-44s | %-9s | %-27s | %-4s |\n' "$@"; }
echo "TERM=xterm-256color, 80x25; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end of the run."
echo
row "Figure" "KELVORAN" "Floor or peer, same run" "Ratio" "Goal" "Met"
row "---" "---" "---" "---" "---" "---"

# Start.
start_of() { values "$work/$1-$2.out" "mark first" us; }
true_of() { values "$work/$1-true.out" exited us; }
k_start=$(start_of start kelvoran | median)
t_start=$(true_of start | median)
row "Start to the first screen, warm (median of $rounds)" "$(ms "$k_start")" "$(ms "$t_start") (true, to its exit)" \
    "$(awk -v a="$k_start" -v b="$t_start" 'BEGIN { printf "%+.2f ms", (a - b) / 1000 }')" "at most 1 ms above true" \
    "$(met "$k_start" "$t_start" 'a - b <= 1000')"
row "  the least of the rounds" "$(ms "$(start_of start kelvoran | sort -n | head -n 1)")" \
    "$(ms "$(true_of start | sort -n | head -n 1)") (true)" "-" "-" "-"
for p in dialog whiptail; do
    if [ -s "$work/start-$p.out" ]; then
        p_start=$(start_of start "$p" | median)
        row "  beside $p (a menu of ten items)" "$(ms "$k_start")" "$(ms "$p_start") ($p)" "$(ratio "$k_start" "$p_start")" \
            "below $p" "$(met "$k_start" "$p_start" 'a < b')"
    else
        row "  beside $p (a menu of ten items)" "$(ms "$k_start")" "$(missing "$p")" "-" "below $p" "-"
    fi
done
row "  its CPU to the first screen (median)" "$(ms "$(values "$work/start-kelvoran.out" "mark first" cpu_us | median)")" \
    "$(ms "$(values "$work/start-true.out" exited cpu_us | median)") (true, all of it)" "-" "-" "-"
if [ "$cold" = yes ]; then
    k_cold=$(start_of cold kelvoran | median)
    t_cold=$(true_of cold | median)
    peer_cold=""
    for p in "${peers[@]}"; do peer_cold+=", $(ms "$(start_of cold "$p" | median)") ($p)"; done
    row "Start, cold: the page cache dropped (median of 7)" "$(ms "$k_cold")" "$(ms "$t_cold") (true)$peer_cold" \
        "$(awk -v a="$k_cold" -v b="$t_cold" 'BEGIN { printf "%+.2f ms", (a - b) / 1000 }')" "-" "-"
else
    row "Start, cold: the page cache dropped" "-" "not allowed here (/proc/sys/vm/drop_caches)" "-" "-" "-"
fi

# Bytes beside their floors.
bytes_row() {  # label, file, key, goal ratio or ""
    local b f
    b=$(keyed "$2" "$3" bytes | median)
    f=$(keyed "$2" "$3" floor | median)
    if [ -n "$4" ]; then
        row "$1" "$b" "$f (floor)" "$(ratio "$b" "$f")" "within $(awk -v g="$4" 'BEGIN { printf "%d%%", (g - 1) * 100 + 0.5 }') of the floor" \
            "$(met "$b" "$f" "a <= b * $4")"
    else
        row "$1" "$b" "$f (floor)" "$(ratio "$b" "$f")" "-" "-"
    fi
}
bytes_row "Bytes per F3 highlight move (median)" "$work/plain.out" f3-move 1.10
bytes_row "Bytes per F5 highlight move (median)" "$work/plain.out" f5-move 1.10
bytes_row "Bytes per move on the directory (median)" "$work/plain.out" directory-move ""
bytes_row "Bytes per whole status-screen redraw (median)" "$work/plain.out" status-redraw ""
for p in dialog whiptail; do
    if [ -s "$work/menu-$p.out" ]; then
        bytes_row "Bytes per menu move, $p (median)" "$work/menu-$p.out" menu-move ""
    else
        row "Bytes per menu move, $p" "-" "$(missing "$p")" "-" "-" "-"
    fi
done
# A figure of the peers' menu moves, "-" where no peer ran: $1 the field, $2
# how to sum it up (median, p95, most), $3 how to print it.
peer_moves() {
    local text="" p v
    for p in dialog whiptail; do
        [ -s "$work/menu-$p.out" ] || continue
        v=$(keyed "$work/menu-$p.out" menu-move "$1" | "$2")
        text+="${text:+, }$("$3" "$v") ($p)"
    done
    echo "${text:--}"
}
plain() { echo "$1"; }
# The peer's figure that the goal names: the lesser of dialog's and whiptail's.
least_peer() {
    local p
    for p in dialog whiptail; do [ -s "$work/menu-$p.out" ] && keyed "$work/menu-$p.out" menu-move "$1" | "$2"; done |
        sort -n | head -n 1
}

# The write calls of every key that saves no file (F7 to the directory saves the
# car file first: a write of its own).
drawing=(load-directory load-car to-help status-redraw open-f5 f5-move open-f3 f3-move report directory-move)
w_most=$(pooled "$work/plain.out" writes "${drawing[@]}" | most)
row "Writes per update, most over every key" "$w_most" "$(peer_moves writes most plain) most per menu move" \
    "-" "one" "$(met "$w_most" 1 'a == 1')"

# CPU and time, beside the peers' menu moves.
moves=(f5-move f3-move status-redraw to-help directory-move)
k_cpu=$(pooled "$work/plain.out" cpu_us "${moves[@]}" | median)
p_cpu=$(least_peer cpu_us median)
row "The program's CPU per key, median / p95" "$(ms "$k_cpu") / $(ms "$(pooled "$work/plain.out" cpu_us "${moves[@]}" | p95)")" \
    "$(peer_moves cpu_us median ms) per menu move" \
    "$(ratio "$k_cpu" "$p_cpu")" "below the peers'" "$(met "$k_cpu" "$p_cpu" 'a < b')"
row "Key to the end of its update, median / p95" \
    "$(ms "$(pooled "$work/plain.out" latency_us "${moves[@]}" | median)") / $(ms "$(pooled "$work/plain.out" latency_us "${moves[@]}" | p95)")" \
    "$(peer_moves latency_us median ms) per menu move" "-" "-" "-"
row "  a page of a report to the screen, CPU" "$(ms "$(keyed "$work/plain.out" report cpu_us | median)")" "-" "-" "-" "-"
row "CPU, 5 s in the printer dialogue" "$(percent "$(values "$work/plain.out" "idle printer" cpu_us)" 5)" "-" "-" "-" "-"
k_idle=$(values "$work/plain.out" "idle status" cpu_us)
row "CPU, 10 s idle on the status screen" "$(percent "$k_idle" 10)" \
    "$(percent "$(values "$work/cat.out" "idle status" cpu_us)" 10) (cat reading the terminal)" "-" "under 0.1% of a core" \
    "$(met "$k_idle" 10 'a < b * 1e6 * 0.001')"
escape_median() { sed -n 's/^end escape exit_us=\([0-9]*\).*/\1/p' "$1" | median; }
row "Lone Escape to the end of the process" "$(ms "$(escape_median "$work/escape-lone.out")")" \
    "25 ms delay + $(ms "$(escape_median "$work/escape-csi.out")") (Escape as CSI u)" "-" "within 2 ms after the delay" \
    "$(met "$(escape_median "$work/escape-lone.out")" 27000 'a <= b')"

# Memory.
k_peak=$(values "$work/plain.out" "end escape" maxrss_kb)
peer_peaks="$(mb "$(values "$work/start-true.out" exited maxrss_kb | median)") (true)"
for p in dialog whiptail; do
    if [ -s "$work/menu-$p.out" ]; then peer_peaks+=", $(mb "$(values "$work/menu-$p.out" "end escape" maxrss_kb)") ($p)"
    else peer_peaks+=", $p not installed"; fi
done
row "Peak memory, a session through every screen" "$(mb "$k_peak")" "$peer_peaks" "-" "under 3 MB" \
    "$(met "$k_peak" 3072 'a < b')"
big_peak=$(values "$work/big.out" "end escape" maxrss_kb)
bound=$(awk -v f="$largest" -v own="$k_peak" 'BEGIN { printf "%.0f", 1.5 * f / 1024 + own }')
row "Peak memory, ten cars at the limit (8 MiB files)" "$(mb "$big_peak")" \
    "$(mb "$bound") (1.5 x the largest file + the session's)" "$(ratio "$big_peak" "$bound")" "at most 1" \
    "$(met "$big_peak" "$bound" 'a <= b')"
welcome_anon=$(values "$work/big.out" "memory welcome" anon_kb)
loaded_anon=$(values "$work/big.out" "memory car" anon_kb)
row "  heap resident after the loads (the data held)" "$(mb "$loaded_anon")" \
    "$(mb "$welcome_anon") before them; a file is $(mb $((largest / 1024)))" "-" "no read buffer left" \
    "$(met "$((loaded_anon - welcome_anon))" $((largest / 1024)) 'a < b')"
row "  directory load at the limit" "$(ms "$(keyed "$work/big.out" load-directory latency_us | median)")" \
    "$(ms "$(keyed "$work/plain.out" load-directory latency_us | median)") (one small car)" "-" "-" "-"
row "  loading one car at the limit" "$(ms "$(keyed "$work/big.out" load-car latency_us | median)")" \
    "$(ms "$(keyed "$work/plain.out" load-car latency_us | median)") (a small car)" "-" "-" "-"

# The history.
row "History of 100,000 records: F2 drawn, median" "$(ms "$(keyed "$work/history.out" history-f2 latency_us | median)")" \
    "$(ms "$(keyed "$work/history.out" f5-move latency_us | median)") (a highlight move)" "-" "within 50 ms" \
    "$(met "$(keyed "$work/history.out" history-f2 latency_us | median)" 50000 'a <= b')"
row "  a page down in it" "$(ms "$(keyed "$work/history.out" history-page latency_us | median)")" "-" "-" "-" "-"
row "History of 100,000 records: F4 drawn, median" "$(ms "$(keyed "$work/due-dates.out" due-f4 latency_us | median)")" \
    "$(ms "$(keyed "$work/due-dates.out" due-move latency_us | median)") (a highlight move)" "-" "within 20 ms" \
    "$(met "$(keyed "$work/due-dates.out" due-f4 latency_us | median)" 20000 'a <= b')"
row "  F4, no date in the car file that reads" "$(ms "$(keyed "$work/due-dates-unread.out" due-f4 latency_us | median)")" \
    "-" "-" "within 20 ms" \
    "$(met "$(keyed "$work/due-dates-unread.out" due-f4 latency_us | median)" 20000 'a <= b')"
row "  kelvoran due, ten cars, median" "$(ms "$(median <"$work/due.us")")" \
    "$(ms "$(median <"$work/version.us")") (kelvoran --version)" "-" "within 50 ms" \
    "$(met "$(median <"$work/due.us")" 50000 'a <= b')"
row "  F6 drawn (the costs of a car), median" "$(ms "$(keyed "$work/history.out" costs-f6 latency_us | median)")" \
    "$(ms "$(keyed "$work/history.out" costs-year latency_us | median)") (Right: by year)" "-" "within 20 ms" \
    "$(met "$(keyed "$work/history.out" costs-f6 latency_us | median)" 20000 'a <= b')"
row "  kelvoran costs, ten cars, median" "$(ms "$(median <"$work/costs.us")")" \
    "$(ms "$(median <"$work/due.us")") (kelvoran due)" "-" "within 50 ms" \
    "$(met "$(median <"$work/costs.us")" 50000 'a <= b')"
row "  kelvoran due --days 30, intervals on every item" "$(ms "$(median <"$work/due-days.us")")" \
    "$(ms "$(median <"$work/due.us")") (kelvoran due)" "-" "within 50 ms" \
    "$(met "$(median <"$work/due-days.us")" 50000 'a <= b')"
row "  kelvoran notify --days 30, intervals on every item" "$(ms "$(median <"$work/notify.us")")" \
    "$(ms "$(median <"$work/due-days.us")") (kelvoran due --days 30)" "-" "within 50 ms" \
    "$(met "$(median <"$work/notify.us")" 50000 'a <= b')"
row "  an append, the whole call / its sync" \
    "$(ms "$(values "$work/append.out" append whole_us | head -n 1)") / $(ms "$(values "$work/append.out" append sync_us | head -n 1)")" \
    "$(ms "$(values "$work/append-small.out" append whole_us | head -n 1)") (a history of 1 MB)" "-" "within 5 ms + the sync" "-"
row "  peak memory of the screen program" "$(mb "$(values "$work/history.out" "end escape" maxrss_kb)")" \
    "$(mb "$k_peak") (no history)" "-" "under 10 MB" "$(met "$(values "$work/history.out" "end escape" maxrss_kb)" 10240 'a < b')"
# The import.
imported() { sed -n "s/.*$2=\([0-9]*\).*/\1/p" "$work/import-$1.out"; }
row "Import of 100,000 rows: planned / applied" "$(ms "$(imported plan us)") / $(ms "$(imported apply us)")" \
    "$(ms "$(imported again us)") (applied again, adding nothing)" "-" "within 2 s each" \
    "$(met "$(imported plan us)" "$(imported apply us)" 'a <= 2e6 && b <= 2e6')"
row "  its peak memory, planned / applied" "$(mb "$(imported plan maxrss_kb)") / $(mb "$(imported apply maxrss_kb)")" \
    "$(mb "$import_kb") (the file)" "$(ratio "$(imported apply maxrss_kb)" "$import_kb")" "within 3 x the file" \
    "$(met "$(imported apply maxrss_kb)" "$import_kb" 'a <= 3 * b')"
