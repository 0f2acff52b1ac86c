#!/usr/bin/env bash
# The benchmarks: builds the program and bench/pty_session.cpp, drives the
# program through every screen in a pseudo-terminal of 80x25 and prints each
# figure beside its baseline, measured in the same run. Figures, not tests:
# nothing here fails on a slow machine.
#
# Usage: bash bench/run.sh [build directory, default build]
set -eu

cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j --target kelvoran pty_session history_append >/dev/null
program=$(realpath "$build/kelvoran")
pty=$(realpath "$build/pty_session")
append=$(realpath "$build/history_append")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
terminal=(TERM=xterm-256color ESCDELAY=25)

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

printer_missing=KELVORAN_PRINTER=$work/no-such-folder/printer
one_car "$work/plain"
(cd "$work/plain" && "$pty" "${terminal[@]}" "$printer_missing" -- "$program" < <(session_script 10 5)) >"$work/plain.out"
one_car "$work/repaint"
(cd "$work/repaint" && "$pty" "${terminal[@]}" "$printer_missing" KELVORAN_FULL_REPAINT=1 -- "$program" \
    < <(session_script 1 5)) >"$work/repaint.out"

# A process that blocks reading the terminal, for the idle figure.
printf 'idle status 10\n' | "$pty" "${terminal[@]}" -- cat >"$work/cat.out"

# Start to the welcome screen, beside starting `true`; the medians of 21 runs.
mkdir -p "$work/start" && one_car "$work/start"
for _ in $(seq 21); do
    (cd "$work/start" && printf 'expect <<< Press any key to continue >>>\nmark welcome\n' |
        "$pty" "${terminal[@]}" -- "$program") >>"$work/start.out"
    "$pty" --time-to-exit -- true >>"$work/true.out"
done

# Escape to the end of the process: a lone Escape (its 25 ms delay), an Escape
# as a CSI u key (no delay), beside `true`.
for escape in '\e' '\e[27u'; do
    for _ in $(seq 7); do
        one_car "$work/escape"
        (cd "$work/escape" && printf 'expect <<< Press any key to continue >>>\ntype x\nexpect FORD\ntype \\r\nexpect Last known\ntype 9000\\r\nexpect {F1}=HELP\nend escape %s\n' "$escape" |
            "$pty" "${terminal[@]}" -- "$program") >>"$work/escape-$([ "$escape" = '\e' ] && echo lone || echo csi).out"
    done
done

# Ten cars with every item at the readers' limit of 32767 bytes, and the
# directory and car files padded to the 8 MiB they bound a file at.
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
(cd "$big" && "$pty" "${terminal[@]}" -- "$program" <<'END'
expect <<< Press any key to continue >>>
key load-directory x
expect MK00
key load-car \r
expect Last known Mileage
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
F2='\eOQ'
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
    "$program" --version >/dev/null
    echo $((($(date +%s%N) - start) / 1000))
done >"$work/version.us"
(cd "$history" && "$append" 21) >"$work/append.out"
(cd "$history" && head -c 1000000 HISTORY.CSV >small.csv && mkdir -p small && cp KELVORAN.CFG ./*.90 small/ &&
    mv small.csv small/HISTORY.CSV && cd small && "$append" 21) >"$work/append-small.out"

# --- the table ----------------------------------------------------------------

# Values of field $3 on the "key $2" lines of file $1, one a line.
values() { sed -n "s/^key $2 \(.* \)\{0,1\}$3=\([0-9]*\).*/\2/p" "$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
p95() { sort -n | awk '{ v[NR] = $1 } END { if (NR) { i = int(NR * 0.95 + 0.999); print v[(i > NR) ? NR : i] } else print "-" }'; }
field() { sed -n "s/^$2 \(.* \)\{0,1\}$3=\([0-9-]*\).*/\2/p" "$1" | head -n 1; }
ms() { awk -v u="$1" 'BEGIN { if (u == "" || u == "-") print "-"; else printf "%.2f ms", u / 1000 }'; }
percent() { awk -v u="$1" -v s="$2" 'BEGIN { printf "%.3f%%", u / (s * 1e6) * 100 }'; }
mb() { awk -v k="$1" 'BEGIN { if (k == "") print "-"; else printf "%.1f MB", k / 1024 }'; }
# The median of bytes over changed cells, for the keys labelled $2.
perCell() { paste -d' ' <(values "$1" "$2" bytes) <(values "$1" "$2" cells) | awk '$2 > 0 { printf "%.2f\n", $1 / $2 }' | median; }

row() { printf '| %-46s | %-19s | %-40s | %-27s |\n' "$@"; }
row "Figure" "KELVORAN" "Baseline" "Goal"
row "---" "---" "---" "---"
row "CPU, 10 s idle on the status screen" "$(percent "$(field "$work/plain.out" "idle status" cpu_us)" 10)" \
    "$(percent "$(field "$work/cat.out" "idle status" cpu_us)" 10) (cat reading the terminal)" "under 0.1% of a core"
row "CPU, 5 s in the printer dialogue" "$(percent "$(field "$work/plain.out" "idle printer" cpu_us)" 5)" \
    "$(percent "$(field "$work/repaint.out" "idle printer" cpu_us)" 5) (full repaint)" "under 1% of a core"
for kind in f5-move f3-move; do
    name=${kind%-move}
    row "Bytes, one highlight move in ${name^^} (median)" "$(values "$work/plain.out" "$kind" bytes | median)" \
        "$(values "$work/repaint.out" "$kind" bytes | median) (full repaint)" "under 300, ten times less"
done
row "Bytes, one move on the directory (median)" "$(values "$work/plain.out" directory-move bytes | median)" \
    "$(values "$work/repaint.out" directory-move bytes | median) (full repaint)" "-"
row "Bytes, whole status-screen redraw (median)" "$(values "$work/plain.out" status-redraw bytes | median)" \
    "$(values "$work/repaint.out" status-redraw bytes | median) (full repaint)" "-"
cells() { for k in status-redraw f5-move f3-move; do perCell "$1" $k; done | paste -sd/ | sed 's|/| / |g'; }
row "Bytes per changed cell: redraw / F5 / F3 move" "$(cells "$work/plain.out")" "$(cells "$work/repaint.out") (full repaint)" "at most 3"
moves() { for k in f5-move f3-move status-redraw to-help; do values "$1" "$k" "$2"; done; }
row "Key to end of update, median / p95" "$(ms "$(moves "$work/plain.out" latency_us | median)") / $(ms "$(moves "$work/plain.out" latency_us | p95)")" \
    "$(ms "$(moves "$work/repaint.out" latency_us | median)") / $(ms "$(moves "$work/repaint.out" latency_us | p95)") (full repaint)" "-"
row "  the program's CPU per key, median / p95" "$(ms "$(moves "$work/plain.out" cpu_us | median)") / $(ms "$(moves "$work/plain.out" cpu_us | p95)")" \
    "$(ms "$(moves "$work/repaint.out" cpu_us | median)") / $(ms "$(moves "$work/repaint.out" cpu_us | p95)") (full repaint)" "under 1 ms"
row "Report of all three to the screen, per key" "$(ms "$(values "$work/plain.out" report latency_us | median)") / $(ms "$(values "$work/plain.out" report latency_us | p95)")" \
    "$(ms "$(values "$work/repaint.out" report latency_us | median)") / $(ms "$(values "$work/repaint.out" report latency_us | p95)") (full repaint)" "-"
row "  the program's CPU per key, median / p95" "$(ms "$(values "$work/plain.out" report cpu_us | median)") / $(ms "$(values "$work/plain.out" report cpu_us | p95)")" \
    "$(ms "$(values "$work/repaint.out" report cpu_us | median)") / $(ms "$(values "$work/repaint.out" report cpu_us | p95)") (full repaint)" "under 1 ms"
escape_median() { sed -n 's/^end escape exit_us=\([0-9]*\).*/\1/p' "$1" | median; }
true_median=$(sed -n 's/^exited us=\([0-9]*\).*/\1/p' "$work/true.out" | median)
row "Lone Escape to the end of the process" "$(ms "$(escape_median "$work/escape-lone.out")")" \
    "25 ms delay + $(ms "$(escape_median "$work/escape-csi.out")") (Escape as CSI u)" "within 2 ms after the delay"
row "  the program's CPU from Escape to its end" \
    "$(ms "$(sed -n 's/^end escape .*cpu_us=\([0-9]*\).*/\1/p' "$work/escape-lone.out" | median)")" "-" "-"
start_of() { sed -n "s/^$2 \(.* \)\{0,1\}$3=\([0-9]*\).*/\2/p" "$1"; }
row "Start to the welcome screen, median / least" \
    "$(ms "$(start_of "$work/start.out" "mark welcome" us | median)") / $(ms "$(start_of "$work/start.out" "mark welcome" us | sort -n | head -n 1)")" \
    "$(ms "$true_median") / $(ms "$(start_of "$work/true.out" exited us | sort -n | head -n 1)") (true, start to exit)" "within 2 ms of true"
row "  its CPU, median" "$(ms "$(start_of "$work/start.out" "mark welcome" cpu_us | median)")" \
    "$(ms "$(start_of "$work/true.out" exited cpu_us | median)") (true)" "within 2 ms of true"
row "Peak memory, a session through every screen" "$(mb "$(field "$work/plain.out" "end escape" maxrss_kb)")" \
    "$(mb "$(sed -n 's/^exited .*maxrss_kb=\([0-9]*\).*/\1/p' "$work/true.out" | median)") (true)" "under 5 MB"
row "Ten cars at the size limit: directory load" "$(ms "$(values "$work/big.out" load-directory latency_us | median)")" \
    "$(ms "$(values "$work/plain.out" load-directory latency_us | median)") (one small car)" "-"
row "  loading one car at the limit" "$(ms "$(values "$work/big.out" load-car latency_us | median)")" \
    "$(ms "$(values "$work/plain.out" load-car latency_us | median)") (a small car)" "-"
row "  peak memory" "$(mb "$(field "$work/big.out" "end escape" maxrss_kb)")" \
    "$(mb "$(field "$work/plain.out" "end escape" maxrss_kb)") (the session above)" "-"
row "History of 100,000 records: F2 drawn, median" "$(ms "$(values "$work/history.out" history-f2 latency_us | median)")" \
    "$(ms "$(values "$work/history.out" f5-move latency_us | median)") (a highlight move)" "within 50 ms"
row "  a page down in it" "$(ms "$(values "$work/history.out" history-page latency_us | median)")" "-" "-"
row "  kelvoran due, ten cars, median" "$(ms "$(median <"$work/due.us")")" \
    "$(ms "$(median <"$work/version.us")") (kelvoran --version)" "within 50 ms"
row "  an append, the whole call / its sync" "$(ms "$(field "$work/append.out" append whole_us)") / $(ms "$(field "$work/append.out" append sync_us)")" \
    "$(ms "$(field "$work/append-small.out" append whole_us)") (a history of 1 MB)" "within 5 ms + the sync"
row "  peak memory of the screen program" "$(mb "$(field "$work/history.out" "end escape" maxrss_kb)")" \
    "$(mb "$(field "$work/plain.out" "end escape" maxrss_kb)") (no history)" "under 10 MB"
