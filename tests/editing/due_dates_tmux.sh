#!/usr/bin/env bash
# F4 in a real terminal: the due-dates screen over a car whose brake fluid is
# due by date (its service seven months before today, every 6 months), the
# months changed in the field editor and saved on Escape, Alt+4 as F4, and the
# status screen's date marks with colours and without (NO_COLOR): red, and
# underlined where there are no colours. The dates are built around the
# system's date. Usage: due_dates_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup due-dates
data=$work/data
mkdir "$data"
expect() { expect_row run "$1" "$2"; }

serviced=$(date -d "$(date +%Y-%m-15) -7 months" +%m-15-%Y)
printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$data/KELVORAN.CFG"
for item in "Air Filter:30000" "PCV Filter:50000" "PCV Valve:30000" "Power Steering:7500" "Belt Tension:15000" \
    "Engine Oil/Filter:7500" "Fuel Filter:15000" "Transaxle check:7500" "Transaxle Filter:100000" \
    "Engine Coolant check:250" "Engine Coolant change:30000" "Chassis Lubrication:7500" "Rotate Tires:7500" \
    "Brake fluid:7500" "Spark Plugs and Wires:30000" "Ignition Timing:30000" "Idle Speed:30000"; do
    date_of=""
    [ "${item%%:*}" = "Brake fluid" ] && date_of=$serviced
    printf '%s\r\n %s \r\n%s\r\n 900 \r\n\r\n 0 \r\n' "${item%%:*}" "${item##*:}" "$date_of"
done >"$data/FORDTAUR.90"
printf 'Car file,Item,Part name,Months\r\nFORDTAUR.90,14,Brake fluid,6\r\n' >"$data/INTERVALS.CSV"
due=$(date -d "$(date +%Y-%m-15) -1 months" +%m-15-%Y)

start_on_status_screen run "$program" "$data" 1000
expect "status screen: the due date left of the name" "$due Brake fluid                900     8400     7400"
row19=$(screen_row_sgr run 19)
case "$row19" in
    *$'\e[91m'"$due"* | *$'\e[91m\e[40m'"$due"*) pass "the past due date in bright red" ;;
    *) fail "the past due date in bright red: $(printf %s "$row19" | cat -v)" ;;
esac
case "$row19" in
    *$'\e[93m'"Brake fluid"*) pass "its name in yellow" ;;
    *) fail "its name in yellow: $(printf %s "$row19" | cat -v)" ;;
esac
tm send-keys -t run F4
expect "F4: the car and today" "Car: FORD, TAURUS, 1990   Today: $(date +%m-%d-%Y)"
expect "F4: the brake fluid's row" " Brake fluid               6   $serviced car file $due"
expect "F4: its key line" "=Down  {ENTER}=Change Months  {ESC}=Back"
check "F4: row 25 blank" "$(screen_text run | sed -n 25p | tr -d ' ')" ""
screen_text run >"$work/f4.txt"
for _ in $(seq 13); do tm send-keys -t run Down; done
tm send-keys -t run Enter 12 Enter
expect "F4: the months changed" " Brake fluid              12   $serviced car file"
tm send-keys -t run Escape
expect "back on the status screen" "{F1}=HELP  {F3}=CONFIGURE"
if wait_for_row_text run "Brake fluid                900" && ! screen_text run | grep -qF "$due Brake fluid"; then
    pass "the status screen with the new due date"
else
    fail "the status screen with the new due date"; screen_text run
fi
check "INTERVALS.CSV saved on Escape" "$(cat -A "$data/INTERVALS.CSV")" \
    "$(printf 'Car file,Item,Part name,Months^M$\nFORDTAUR.90,14,Brake fluid,12^M$')"
tm send-keys -t run M-4
expect "Alt+4 as F4" "=Down  {ENTER}=Change Months  {ESC}=Back"
tm send-keys -t run Escape
expect "Escape from Alt+4" "{F1}=HELP  {F3}=CONFIGURE"
tm send-keys -t run Escape
check_given_back run "Escape" 0
tm kill-session -t run

# Without colours the date marks are those of overdue miles: underlined.
printf 'Car file,Item,Part name,Months\r\nFORDTAUR.90,14,Brake fluid,6\r\n' >"$data/INTERVALS.CSV"
keep_server
tm new-session -d -s run -x 80 -y 25 -c "$data" "env NO_COLOR=1 '$program'; sleep 3600"
to_status_screen run 1000 "without colours"
expect "without colours: the due date" "$due Brake fluid"
row19=$(screen_row_sgr run 19)
case "$row19" in
    *$'\e[1m\e[4m'"$due"* | *$'\e[4m\e[1m'"$due"* | *$'\e[1;4m'"$due"* | *$'\e[4;1m'"$due"*)
        pass "without colours: the past due date bold and underlined" ;;
    *) fail "without colours: the past due date bold and underlined: $(printf %s "$row19" | cat -v)" ;;
esac

tmux_finish due-dates
