#!/usr/bin/env bash
# The print menu in a real terminal, as a user goes through it: a report on the
# screen with its pauses, all three into the report file, and the printer: one
# that cannot be reached (the dialogue, which must sleep while it waits), then
# reached, then given up with Escape. Usage: print_menu_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup print-menu
data=$work/data
mkdir "$data"
expect() { expect_row run "$1" "$2"; }

lay_out_one_car "$data"
# The printer is a file in a folder that does not exist until the test makes it.
printf '#!/bin/sh\nKELVORAN_PRINTER=%s/spool/printer.out exec %s\n' "$work" "$program" >"$work/kelvoran-with-printer"
chmod +x "$work/kelvoran-with-printer"

start_on_status_screen run "$work/kelvoran-with-printer" "$data" 40000
expect "status screen" "Current Mileage: 40000  Last Mileage: 20000"

tm send-keys -t run F9
expect "print menu" "{F3}=Extended   {F5}=Config    {F7}=OverDue   {F9}=All   {ESC}=Quit"
tm send-keys -t run F5
expect "destination prompt" "(S)creen, (D)isk, or (P)rinter   - {ESC} to quit"
tm send-keys -t run s
expect "screen report title" "Configuration Report: "
expect "first pause" "Press any key to continue . . ."
check "first pause shows item 1 under the headings" "$(screen_text run | sed -n 9p)" "Item 1                 15000          \$12.50"
tm send-keys -t run x
wait_for_row_text run "Item 14                15000          \$12.50" || fail "second page"
tm send-keys -t run x
expect "end of the report" "End of Report"
tm send-keys -t run x
expect "status screen after the screen report" "{F1}=HELP  {F3}=CONFIGURE"

tm send-keys -t run F9
expect "print menu again" "{F9}=All"
tm send-keys -t run F9 d
expect "disk message" "Printing report to filename FORDTAUR.RPT    Press a key to continue . . ."
tm send-keys -t run x
expect "status screen after the disk report" "{F1}=HELP  {F3}=CONFIGURE"
report=$data/FORDTAUR.RPT
check "report file holds three reports" "$(grep -c $'^\f\r$' "$report")" 3
check "report file line 4" "$(sed -n 4p "$report" | tr -d '\r')" "                          Extended Report: $(date +%m-%d-%Y)"
check "report file first item" "$(sed -n 9p "$report" | tr -d '\r')" "Item 1                 20000    35000    -5000     03-14-1990  Main St Garage"

tm send-keys -t run F9
expect "print menu for the printer" "{F9}=All"
tm send-keys -t run F7 p
expect "printer dialogue" "The Printer is NOT ONLINE"
pid=$(child_pid run)
before=$(awk '{print $1}' "/proc/$pid/schedstat")
sleep 3
after=$(awk '{print $1}' "/proc/$pid/schedstat")
used=$(((after - before) / 1000000))
echo "CPU during 3 s of the printer dialogue: $used ms"
[ "$used" -lt 30 ] && pass "the dialogue sleeps (under 1% of a core)" || fail "the dialogue used $used ms of CPU in 3 s"
mkdir "$work/spool"
tm send-keys -t run x
expect "status screen once printed" "{F1}=HELP  {F3}=CONFIGURE"
check "printer got the overdue report" "$(sed -n 4p "$work/spool/printer.out" | tr -d '\r')" "                          Overdue Report: $(date +%m-%d-%Y)"
check "the headings rule runs into the first row" "$(sed -n 8p "$work/spool/printer.out" | tr -d '\r' | cut -c 75-92)" "======Item 1      "

rm -r "$work/spool"
tm send-keys -t run F9
expect "print menu with the printer gone" "{F9}=All"
tm send-keys -t run F5 p
expect "printer dialogue again" "The Printer is NOT"
tm send-keys -t run Escape
expect "Escape gives the printer up" "{F1}=HELP  {F3}=CONFIGURE"
[ -e "$work/spool" ] && fail "nothing is printed after Escape" || pass "nothing is printed after Escape"

tm send-keys -t run Escape
check_given_back run "Escape ends the program" 0

tmux_finish "print menu"
