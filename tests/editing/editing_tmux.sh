#!/usr/bin/env bash
# F3 and F5 in a real terminal, as a user goes through them: the grid and its
# highlight, a cell edited with both cursor shapes, a service recorded on the
# form, and the car file afterwards. A highlight move must reach the terminal
# as a few hundred bytes, not a repaint. Usage: editing_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup editing
mkdir "$work/data"
expect() { expect_row run "$1" "$2"; }
coloured_row() { screen_row_sgr run "$1"; }
# What the program sent to the terminal since the last call.
log=$work/output.log
sent() {
    sleep 0.3
    cat "$log"
    : >"$log"
}
cursor_visible() { [ "$(pane run '#{cursor_flag}')" = 1 ]; }
cursor_at() { [ "$(pane run '#{cursor_x},#{cursor_y}')" = "$1" ]; }
# One highlight move must cost a few hundred bytes at most.
small_move() {
    local bytes
    bytes=$(sent | wc -c)
    if [ "$bytes" -gt 0 ] && [ "$bytes" -lt 400 ]; then pass "$1 ($bytes bytes)"; else fail "$1: $bytes bytes"; fi
}

printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$work/data/KELVORAN.CFG"
for item in "Air Filter:30000" "PCV Filter:50000" "PCV Valve:30000" "Power Steering:7500" "Belt Tension:15000" \
    "Engine Oil/Filter:7500" "Fuel Filter:15000" "Transaxle check:7500" "Transaxle Filter:100000" \
    "Engine Coolant check:250" "Engine Coolant change:30000" "Chassis Lubrication:7500" "Rotate Tires:7500" \
    "Brake fluid:7500" "Spark Plugs and Wires:30000" "Ignition Timing:30000" "Idle Speed:30000"; do
    printf '%s\r\n %s \r\n\r\n 900 \r\n\r\n 0 \r\n' "${item%%:*}" "${item##*:}"
done >"$work/data/FORDTAUR.90"

start_on_status_screen run "$program" "$work/data" 1500
tm pipe-pane -t run -o "cat >>'$log'"
expect "status screen" "Current Mileage: 1500  Last Mileage: 900  Miles Traveled: 600"

# F3: the grid, its highlight and a part name edited in both typing modes.
tm send-keys -t run F3
expect "F3 key line" "{ENTER}=Edit     {ESC}=Quit"
expect "F3 headings" " Mileage  Maintenance               Part   Next"
case $(coloured_row 6) in
    *$'\e[42m'"   30000"*) pass "interval of item 1 highlighted in green" ;;
    *) fail "interval of item 1 highlighted in green: $(coloured_row 6 | cat -v)" ;;
esac
sent >/dev/null
tm send-keys -t run Down
small_move "F3 move down"
tm send-keys -t run Right
small_move "F3 move right"
case $(coloured_row 7) in
    *$'\e[42m'"PCV Filter             "*) pass "part name of item 2 highlighted" ;;
    *) fail "part name of item 2 highlighted: $(coloured_row 7 | cat -v)" ;;
esac
tm send-keys -t run Enter
sleep 0.3
if cursor_visible && cursor_at "11,6"; then pass "field cursor shown on the part name"; else fail "field cursor: $(pane run '#{cursor_flag} #{cursor_x},#{cursor_y}')"; fi
sent >/dev/null
tm send-keys -t run IC
if sent | grep -qF $'\e[2 q' && cursor_visible; then pass "insert mode: block cursor, visible"; else fail "insert mode: no block cursor"; fi
tm send-keys -t run New Space
tm send-keys -t run IC
if sent | grep -qF $'\e[4 q' && cursor_visible; then pass "overwrite mode: underline cursor, visible"; else fail "overwrite mode: no underline cursor"; fi
tm send-keys -t run Enter Escape
expect "main menu after F3" "{F1}=HELP  {F3}=CONFIGURE"
expect "status screen after F3" "New PCV Filter             900"
if sed -n 7p "$work/data/FORDTAUR.90" | grep -qx $'New PCV Filter         \r'; then pass "part name in the car file"; else fail "part name in the car file: $(sed -n 7p "$work/data/FORDTAUR.90" | cat -A)"; fi

# F5: the selection, a move onto the overdue item, the form and its entries.
tm send-keys -t run F5
expect "F5 key line" "{ENTER}=Change/Edit  {ESC}=Back Up"
sent >/dev/null
tm send-keys -t run Down
small_move "F5 move down"
tm send-keys -t run Up Up Up Up Up Up Up Up
sleep 0.3
sent >/dev/null
tm send-keys -t run Up
small_move "F5 move up onto the overdue item"
case $(coloured_row 15) in
    *$'\e[5m'*"Engine Coolant check"*) pass "overdue highlighted name blinks" ;;
    *) fail "overdue highlighted name blinks: $(coloured_row 15 | cat -v)" ;;
esac
tm send-keys -t run Enter
expect "update form" "Part(s):  Engine Coolant check"
if cursor_visible && cursor_at "25,8"; then pass "mileage entry at row 9, column 26"; else fail "mileage entry cursor"; fi
tm send-keys -t run 1450 Enter 01-15-1994 Enter '"Joe'"'"'s, Main St"' Enter
expect "status screen after the form" "Engine Coolant check      1450     1700      200   01-15-1994"
tm send-keys -t run Escape
expect "main menu after F5" "{F1}=HELP  {F3}=CONFIGURE"
if grep -qaF $'"Joe\'s, Main St"\r' "$work/data/FORDTAUR.90" && grep -qaF $'01-15-1994\r' "$work/data/FORDTAUR.90"; then
    pass "service in the car file"
else
    fail "service in the car file: $(sed -n 55,60p "$work/data/FORDTAUR.90" | cat -A)"
fi
tm send-keys -t run Escape
check_given_back run "Escape" 0

tmux_finish editing
