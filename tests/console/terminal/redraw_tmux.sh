#!/usr/bin/env bash
# Ctrl+L draws the whole screen again, on a screen and in every kind of typed
# line and field: another program writes over the picture straight to the
# terminal (text in a look left on, the cursor shown elsewhere, insert mode,
# no wrap at the margin, a scroll region), and after Ctrl+L every cell, the
# colours and the cursor are exactly as before it, and typing goes on where it
# was. A Ctrl+L inside a pasted text is no redraw: the damage stays until one
# is asked for.
# Usage: redraw_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../../support/tmux.sh"
tmux_setup redraw
keep_server

send() { tm send-keys -t run "$@"; }
wait_row() { wait_for_row_text run "$1" 10 || { fail "$case: '$1' did not show"; screen_text run; }; }

lay_out() {
    rm -rf "$work/data" && mkdir -p "$work/data"
    printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$work/data/KELVORAN.CFG"
    for i in $(seq 17); do printf 'Item %d\r\n 7500 \r\n01-02-1990\r\n 900 \r\nGarage\r\n 0 \r\n' "$i"; done >"$work/data/FORDTAUR.90"
}

reach_status() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send 1500 Enter; wait_row "{F7}=DIRECTORY"; }
reach_mileage_entry() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send 12; }
reach_f5_form() { reach_status; send F5; wait_row "{ENTER}=Change/Edit"; send Down Enter; wait_row "Place of Update:"; send 14; }
# Insert mode: the block cursor must come back too.
reach_f3_field() { reach_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send IC 12; }

# Every cell with its colours, and the cursor (its place where it is shown).
terminal_state() {
    tm capture-pane -p -e -N -t run
    if [ "$(pane run '#{cursor_flag}')" = 1 ]; then pane run 'cursor shown at #{cursor_x},#{cursor_y}'; else echo "cursor hidden"; fi
}

# Written to the pane's terminal as another program would.
damage() {
    printf '\033[4h\033[?7l\033[2;6r\033[?25h\033[5;5H\033[1;5;41mDAMAGED BY ANOTHER PROGRAM\033[12;1H\033[2K\033[20;60Hpast the right margin and on' \
        >"$(pane run '#{pane_tty}')"
}
damaged() { screen_text run | grep -q 'DAMAGED BY ANOTHER PROGRAM'; }

# One case: the program brought to a screen, drawn whole once (the reference),
# damaged, redrawn; then typed on, which must draw as a whole redraw would
# (no mode of the damage left behind).
# $1 the case, $2 the function that reaches it, $3 keys typed after, $4 the text they show.
redraw_case() {
    case=$1
    local reach=$2 keys=$3 typed=$4 before after
    lay_out
    tm kill-session -t run 2>/dev/null
    start_in_shell run 80 25 "$program" "$work/data"
    wait_row "<<< Press any key to continue >>>"
    "$reach"
    send C-l
    before=$(settled_state)
    damage
    local deadline=$(($(now_ms) + 5000))
    until damaged || [ "$(now_ms)" -ge "$deadline" ]; do sleep 0.02; done
    damaged || fail "$case: the damage did not show"
    send C-l
    after=$(settled_state)
    if [ "$after" = "$before" ]; then
        pass "$case: Ctrl+L shows the screen exactly as before the damage"
    else
        fail "$case: Ctrl+L left the screen different"
        diff <(echo "$before") <(echo "$after") | head -n 20
    fi
    send $keys
    wait_for_row_text run "$typed" 10 && pass "$case: typing goes on" || { fail "$case: '$typed' not shown after typing on"; screen_text run; }
    before=$(settled_state)
    send C-l
    after=$(settled_state)
    check "$case: the update after the redraw as a whole redraw shows it" "$before" "$after"
    send C-c Escape Escape 2>/dev/null
    tm kill-session -t run
}

redraw_case "the status screen" reach_status F1 "Main Menu Help"
redraw_case "a typed line (the mileage)" reach_mileage_entry "3 4" "1234"
redraw_case "an F5 form field" reach_f5_form "9 9" "1499"
redraw_case "an F3 field in insert mode" reach_f3_field "7" "127"

# A pasted Ctrl+L: dropped as the paste's other control bytes are; the line
# takes the printable text, and the damage (the modes left by it garble the
# update of the line too) stays until Ctrl+L is pressed.
case="a Ctrl+L pasted into a typed line"
lay_out
start_in_shell run 80 25 "$program" "$work/data"
wait_row "<<< Press any key to continue >>>"
reach_mileage_entry
damage
deadline=$(($(now_ms) + 5000))
until damaged || [ "$(now_ms)" -ge "$deadline" ]; do sleep 0.02; done
tm set-buffer -b pasted "$(printf '56\01478')"
tm paste-buffer -p -d -b pasted -t run
sleep 0.3
settled_state >/dev/null
damaged && pass "$case: no redraw" || fail "$case: the paste redrew the screen"
send C-l
deadline=$(($(now_ms) + 5000))
while damaged && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
damaged && fail "$case: Ctrl+L pressed after it did not redraw" || pass "$case: Ctrl+L pressed after it redraws"
screen_text run | grep -q "125678" && pass "$case: the pasted digits typed" || fail "$case: the pasted digits not typed"
tm kill-session -t run

tmux_finish "redraw"
