#!/usr/bin/env bash
# A printer that takes nothing, in a real terminal: a FIFO that nobody opens,
# a full FIFO whose reader never reads, and an lp that never ends. Each brings
# the printer dialogue (the stalling ones after "Printing report to the
# printer" has shown for five seconds), a key tries again, and SIGTERM during
# the wait ends the program at once with the terminal given back.
# Usage: printer_stall_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup printer-stall
unset KELVORAN_PRINTER
keep_server
data=$work/data
mkdir "$data" "$work/bin"
lay_out_one_car "$data"
fifo=$work/printer.fifo
mkfifo "$fifo"

send() { tm send-keys -t run "$@"; }
expect() { expect_row run "$1" "$2"; }

# Starts the program with the environment given and prints the overdue report
# to the printer; $printed_at is the moment P was pressed.
start_printing() {
    printf '#!/bin/sh\n%s exec %s\n' "$1" "$program" >"$work/kelvoran-here"
    chmod +x "$work/kelvoran-here"
    tm kill-session -t run 2>/dev/null
    start_on_status_screen run "$work/kelvoran-here" "$data" 40000 "$2"
    expect "$2: status screen" "Current Mileage: 40000  Last Mileage: 20000"
    send F9
    expect "$2: print menu" "{F9}=All"
    send F7
    expect "$2: destination prompt" "(S)creen, (D)isk, or (P)rinter"
    printed_at=$(now_ms)
    send p
}

# The dialogue has come, after between $2 and $3 ms (the slide shows "The
# Printer" at its eleventh step, 1 s after it begins).
expect_dialogue() {
    if wait_for_row_text run "The Printer" 15; then
        local taken=$(($(now_ms) - printed_at - 1000))
        echo "$1: the dialogue after about $taken ms"
        [ "$taken" -ge "$2" ] && [ "$taken" -le "$3" ] && pass "$1: the dialogue comes" ||
            fail "$1: the dialogue came after $taken ms, not $2-$3"
    else
        fail "$1: the dialogue did not come"
        screen_text run
    fi
}

# SIGTERM ends the program at once (within a second) with the terminal given back.
expect_sigterm_ends() {
    local pid sent
    pid=$(child_pid run)
    sent=$(now_ms)
    kill -TERM "$pid"
    check_given_back run "$1: SIGTERM" 143
    local taken=$(($(now_ms) - sent))
    [ "$taken" -lt 1000 ] && pass "$1: SIGTERM ends it at once ($taken ms)" || fail "$1: SIGTERM took $taken ms"
}

running() { kill -0 "$1" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }

# A FIFO that nobody opens: the dialogue at once; with a reader, the key prints.
what="FIFO nobody opens"
start_printing "KELVORAN_PRINTER=$fifo" "$what"
expect_dialogue "$what" 0 1500
cat "$fifo" >"$work/printed.out" &
reader=$!
sleep 0.2
send x
expect "$what: status screen once a reader is there" "{F1}=HELP  {F3}=CONFIGURE"
wait "$reader"
check "$what: the reader got the overdue report" "$(sed -n 4p "$work/printed.out" | tr -d '\r')" \
    "                          Overdue Report: $(date +%m-%d-%Y)"
send F9
expect "$what: print menu again" "{F9}=All"
send F7
expect "$what: destination prompt again" "(S)creen, (D)isk, or (P)rinter"
printed_at=$(now_ms)
send p
expect_dialogue "$what, again" 0 1500
expect_sigterm_ends "$what"

# A FIFO whose reader never reads, filled to the brim: the printing message for
# five seconds, then the dialogue; the key tries again, and the wait ends with SIGTERM.
what="full FIFO"
exec 3<>"$fifo"
head -c 65536 /dev/zero >&3
start_printing "KELVORAN_PRINTER=$fifo" "$what"
expect "$what: the printing message shows while it waits" "Printing report to the printer . . ."
expect_dialogue "$what" 4800 6500
send x
sleep 1
running "$(child_pid run)" && pass "$what: the key tries again" || fail "$what: the program went on the key"
expect_sigterm_ends "$what"
exec 3>&-

# An lp that never ends: the printing message, then the dialogue after five
# seconds with the lp stopped; the key starts another, and SIGTERM stops both.
what="lp that never ends"
printf '#!/bin/sh\necho $$ >>%s/lp.pids\nexec sleep 3600\n' "$work" >"$work/bin/lp"
chmod +x "$work/bin/lp"
start_printing "PATH=$work/bin:\$PATH" "$what"
expect "$what: the printing message shows while it waits" "Printing report to the printer . . ."
expect_dialogue "$what" 4800 6500
first_lp=$(sed -n 1p "$work/lp.pids")
running "$first_lp" && fail "$what: the stalled lp is stopped" || pass "$what: the stalled lp is stopped"
send x
sleep 1
check "$what: the key starts another lp" "$(wc -l <"$work/lp.pids")" 2
expect_sigterm_ends "$what"
second_lp=$(sed -n 2p "$work/lp.pids")
running "$second_lp" && fail "$what: no lp is left running" || pass "$what: no lp is left running"

# Why the printer is not online shows on row 23 under the status screen: no lp
# at all, or an lp that says why it refuses; the key tries again.
what="no lp installed"
mkdir -p "$work/nolp"
start_printing "PATH=$work/nolp" "$what"
expect_dialogue "$what" 0 1500
expect "$what: the reason under the table" "lp is not installed; set KELVORAN_PRINTER to a printer device or file"
check "$what: on row 23, centred" "$(tm capture-pane -p -t run -S 22 -E 22)" \
    "     lp is not installed; set KELVORAN_PRINTER to a printer device or file"
expect_sigterm_ends "$what"

what="lp that refuses"
printf '#!/bin/sh\necho "lp: Error - no default destination available." >&2\nexit 1\n' >"$work/bin/lp"
start_printing "PATH=$work/bin:\$PATH" "$what"
expect_dialogue "$what" 0 1500
expect "$what: lp's own words under the table" "lp: Error - no default destination available."
check "$what: on row 23" "$(tm capture-pane -p -t run -S 22 -E 22 | sed 's/^ *//; s/ *$//')" \
    "lp: Error - no default destination available."
expect_sigterm_ends "$what"

tmux_finish "printer stall"
