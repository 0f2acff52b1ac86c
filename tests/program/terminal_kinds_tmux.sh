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

# Hand-made entries, on top of the one tmux takes: a string that would print
# a number as text (which crashed the terminfo layer) or that gives nothing
# is the terminal's lack of it. Without an address of every cell the type is
# refused as one that cannot move the cursor; without a way along a row or
# without colours the screen is drawn by the other ways. And the size is the
# terminal's own: LINES and COLUMNS, stale or small, change nothing; where the
# terminal tells no size (0x0), it is the entry's, not theirs.
base=tmux-256color
infocmp "$base" >/dev/null 2>&1 || base=screen
export TERMINFO=$work/terminfo
mkdir "$TERMINFO"
printf '%s\n' \
    "kv-text-cup|cup printing a text, cup=\\E[%i%p1%s;%p2%dH, use=$base," \
    "kv-empty-cup|cup of nothing, cup=\$<2>, use=$base," \
    "kv-text-moves|moves printing a text, hpa=\\E[%i%p1%:-3sG, vpa=\\E[%i%p1%sd, use=$base," \
    "kv-empty-moves|moves of nothing, hpa=\$<2>, vpa=\$<2>, cuf=\$<2>, use=$base," \
    "kv-text-colours|colours printing a text, setaf=\\E[3%p1%sm, setab=\\E[4%p1%sm, use=$base," \
    "kv-size-25|25 rows, lines#25, cols#80, use=$base," >"$work/entries.src"
tic -x -o "$TERMINFO" "$work/entries.src" || fail "tic compiles the hand-made entries"

# The F5 selection of the first car, with the third item highlighted, as text.
f5_picture() {
    local s=$1 what=$2
    to_status_screen "$s" "" "$what" >/dev/null || return
    tm send-keys -t "$s" F5
    wait_for_row_text "$s" "{ENTER}=Change/Edit  {ESC}=Back Up" 20 || { fail "$what: F5 selection"; return; }
    tm send-keys -t "$s" Down Down
    sleep 0.5
    screen_text "$s"
}
# The tmux server's sessions take the environment it started with.
run_with() {
    printf '#!/bin/sh\nexport TERMINFO=%s\n%s\nexec %s\n' "$TERMINFO" "$2" "$program" >"$work/$1"
    chmod +x "$work/$1"
    start_in_shell "$1" 80 25 "$work/$1" "$data"
}

run_with reference "TERM=$base; export TERM"
expected_f5=$(f5_picture reference "TERM=$base")
tm kill-session -t reference
while IFS='|' read -r name setting; do
    s=picture$((session += 1))
    run_with "$s" "$setting"
    check "$name: the F5 selection as drawn by TERM=$base" "$(f5_picture "$s" "$name")" "$expected_f5"
    tm send-keys -t "$s" Escape Escape
    check_given_back "$s" "$name" 0
    tm kill-session -t "$s"
done <<EOF
hpa and vpa printing a text|TERM=kv-text-moves; export TERM
moves of nothing|TERM=kv-empty-moves; export TERM
colours printing a text|TERM=kv-text-colours; export TERM
stale LINES and COLUMNS|TERM=$base LINES=24 COLUMNS=80; export TERM LINES COLUMNS
small LINES and COLUMNS|TERM=$base LINES=10 COLUMNS=40; export TERM LINES COLUMNS
no size told, LINES and COLUMNS stale|stty rows 0 cols 0; TERM=kv-size-25 LINES=24 COLUMNS=80; export TERM LINES COLUMNS
EOF

for term in kv-text-cup kv-empty-cup; do
    run_with "$term" "TERM=$term; export TERM"
    if status=$(wait_for_end "$term"); then
        check "TERM=$term: exit status" "$status" 1
        if wait_for_text "$term" "the terminal type \"$term\" cannot move the cursor"; then
            pass "TERM=$term: says what is missing"
        else
            fail "TERM=$term: says what is missing (screen: $(screen_text "$term" | tr -s ' \n' ' '))"
        fi
        check "TERM=$term: the terminal not taken" "$(pane "$term" '#{alternate_on} #{cursor_flag}')" "0 1"
    else
        fail "TERM=$term: ends"
    fi
done

tmux_finish "terminal kinds"
