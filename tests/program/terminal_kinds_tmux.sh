#!/usr/bin/env bash
# The program under every kind of terminal a user may sit at: sixteen colours
# (the palette exactly), eight (bright as bold, nothing drawn in its own
# background's colour), none (vt100, xterm-mono, NO_COLOR: bands and highlights
# in reverse video, bright text bold, the overdue marks underlined too), and a
# terminal that cannot move the cursor (refused with a message, status 1).
# Usage: terminal_kinds_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup kinds
keep_server
data=$work/data
mkdir "$data"

# Two cars; odd items overdue at 9000 miles (-600 to go), even ones not.
printf ' 2 \r\nFORD\r\nTAURUS\r\n1990\r\nHONDA\r\nCIVIC\r\n1995\r\n' >"$data/KELVORAN.CFG"
for i in $(seq 17); do
    printf 'Item %d\r\n 7500 \r\n01-02-1990\r\n %d \r\nGarage\r\n 0 \r\n' "$i" $((i % 2 ? 900 : 5000))
done >"$data/FORDTAUR.90"
cp "$data/FORDTAUR.90" "$data/HONDCIVI.95"

# A screen may be slow to come under load.
shows() {
    if wait_for_row_text "$1" "$3" 20; then pass "$2"; else fail "$2: '$3' not on the screen"; screen_text "$1"; fi
}

# kind|terminal type|NO_COLOR
kinds='sixteen|xterm-256color|
sixteen|tmux-256color|
eight|xterm|
eight|screen|
eight|linux|
none|vt100|
none|xterm-mono|
none|xterm-256color|1'

# kind|screen|row|text|look. Sixteen: the palette, never bold. Eight: bright
# white on white is drawn black, bold. None: no colour at all.
expected='sixteen|directory list|8|HONDA|15/4/-
sixteen|directory highlight|7|FORD|4/7/-
sixteen|mileage screen|3|Current Car:|4/7/-
sixteen|heading band|4|Maintenance|0/7/-
sixteen|overdue item|6|Item 1|11/0/-
sixteen|negative miles to go|6|-600|9/0/-
sixteen|item not due|7|Item 2|15/0/-
sixteen|key line|24|{F1}=HELP|15/1/-
sixteen|help screen|2|Main Menu Help|15/7/-
sixteen|F5 highlight|7|Item 2|15/4/-
sixteen|F3 highlight|6|7500|15/2/-
eight|directory list|8|HONDA|7/4/b
eight|directory highlight|7|FORD|4/7/-
eight|mileage screen|3|Current Car:|4/7/-
eight|heading band|4|Maintenance|0/7/-
eight|overdue item|6|Item 1|3/0/b
eight|negative miles to go|6|-600|1/0/b
eight|item not due|7|Item 2|7/0/b
eight|key line|24|{F1}=HELP|7/1/b
eight|help screen|2|Main Menu Help|0/7/b
eight|F5 highlight|7|Item 2|7/4/b
eight|F3 highlight|6|7500|7/2/b
none|directory list|8|HONDA|d/d/b
none|directory highlight|7|FORD|d/d/r
none|mileage screen|3|Current Car:|d/d/r
none|heading band|4|Maintenance|d/d/r
none|overdue item|6|Item 1|d/d/bu
none|negative miles to go|6|-600|d/d/bu
none|item not due|7|Item 2|d/d/b
none|key line|24|{F1}=HELP|d/d/br
none|help screen|2|Main Menu Help|d/d/br
none|F5 highlight|7|Item 2|d/d/br
none|F3 highlight|6|7500|d/d/br'

# Polls, since a highlight may still be on its way.
check_looks() {
    local session=$1 kind=$2 name=$3 shown=$4 row text look deadline
    while IFS='|' read -r k what row text look; do
        [ "$k" = "$kind" ] && [ "$what" = "$shown" ] || continue
        deadline=$(($(now_ms) + 20000))
        while [ "$(now_ms)" -lt "$deadline" ] && [ "$(look_of "$session" "$row" "$text")" != "$look" ]; do sleep 0.05; done
        check "$name: $what drawn as $look" "$(look_of "$session" "$row" "$text")" "$look"
    done <<<"$expected"
}

session=0
while IFS='|' read -r kind term no_colour; do
    name="TERM=$term${no_colour:+ NO_COLOR=$no_colour}"
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "NOTE: no terminfo entry for $term on this machine; $name skipped"
        continue
    fi
    session=$((session + 1))
    s=kind$session
    colour_setting="unset NO_COLOR"
    [ -n "$no_colour" ] && colour_setting="export NO_COLOR=$no_colour"
    printf '#!/bin/sh\n%s\nTERM=%s exec %s\n' "$colour_setting" "$term" "$program" >"$work/$s"
    chmod +x "$work/$s"
    start_in_shell "$s" 80 25 "$work/$s" "$data"
    if ! wait_for_row_text "$s" "<<< Press any key to continue >>>" 20; then
        fail "$name: welcome screen"
        screen_text "$s"
        continue
    fi
    tm send-keys -t "$s" Space
    shows "$s" "$name: directory" "HONDA          CIVIC          1995"
    for shown in "directory list" "directory highlight"; do check_looks "$s" "$kind" "$name" "$shown"; done
    tm send-keys -t "$s" Enter
    shows "$s" "$name: mileage entry" "Last known Mileage:  5000"
    check_looks "$s" "$kind" "$name" "mileage screen"
    tm send-keys -t "$s" 9000 Enter
    shows "$s" "$name: status screen" "{F1}=HELP  {F3}=CONFIGURE"
    for shown in "heading band" "overdue item" "negative miles to go" "item not due" "key line"; do
        check_looks "$s" "$kind" "$name" "$shown"
    done
    tm send-keys -t "$s" F1
    shows "$s" "$name: help screen" "Main Menu Help"
    check_looks "$s" "$kind" "$name" "help screen"
    tm send-keys -t "$s" x
    shows "$s" "$name: back on the status screen" "{F1}=HELP  {F3}=CONFIGURE"
    tm send-keys -t "$s" F5
    shows "$s" "$name: F5 selection" "{ENTER}=Change/Edit  {ESC}=Back Up"
    tm send-keys -t "$s" Down
    check_looks "$s" "$kind" "$name" "F5 highlight"
    tm send-keys -t "$s" Escape
    shows "$s" "$name: back from F5" "{F1}=HELP  {F3}=CONFIGURE"
    tm send-keys -t "$s" F3
    shows "$s" "$name: F3 grid" "{ENTER}=Edit     {ESC}=Quit"
    check_looks "$s" "$kind" "$name" "F3 highlight"
    tm send-keys -t "$s" Escape
    shows "$s" "$name: back from F3" "{F1}=HELP  {F3}=CONFIGURE"
    tm send-keys -t "$s" Escape
    check_given_back "$s" "$name: Escape" 0
    tm kill-session -t "$s"
done <<<"$kinds"

# A terminal that cannot move the cursor: a message naming what it lacks, status 1.
printf '#!/bin/sh\nTERM=dumb exec %s\n' "$program" >"$work/dumb"
chmod +x "$work/dumb"
start_in_shell dumb 80 25 "$work/dumb" "$data"
if status=$(wait_for_end dumb); then
    check "TERM=dumb: exit status" "$status" 1
    if wait_for_text dumb 'the terminal type "dumb" cannot move the cursor'; then
        pass "TERM=dumb: says what is missing"
    else
        fail "TERM=dumb: says what is missing (screen: $(screen_text dumb | tr -s ' \n' ' '))"
    fi
    check "TERM=dumb: the terminal not taken" "$(pane dumb '#{alternate_on} #{cursor_flag}')" "0 1"
else
    fail "TERM=dumb: ends"
fi

tmux_finish "terminal kinds"
