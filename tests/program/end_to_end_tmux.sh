#!/usr/bin/env bash
# The whole program as a user goes through it, in one fresh data directory:
# the first car, the typical run (900 miles, red miles to go, a service of the
# oil recorded on F5), help, a second car added and deleted, an interval and a
# cost edited on F3, a report to the screen, to disk and to the printer, and
# Escape with the terminal given back. Reads the screen and the files.
# Usage: end_to_end_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup end-to-end
data=$work/data
mkdir "$data"
today=$(date +%m-%d-%Y)
send() { tm send-keys -t run "$@"; }
# Screens may be slow to come under load.
shows() {
    if wait_for_row_text run "$2" 20; then pass "$1"; else fail "$1: '$2' not on the screen"; screen_text run; fi
}
row() { screen_text run | sed -n "$1p"; }
# A check that the text on a row comes to be drawn as the look (see look_of).
drawn_as() {
    local what=$1 row=$2 text=$3 look=$4 deadline=$(($(now_ms) + 20000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        [ "$(look_of run "$row" "$text")" = "$look" ] && { pass "$what"; return; }
        sleep 0.05
    done
    fail "$what (expected $look, got $(look_of run "$row" "$text"))"
}
# Line n of a data file, without its CR LF.
line_of() { sed -n "$2p" "$data/$1" | tr -d '\r'; }

printf '#!/bin/sh\nKELVORAN_PRINTER=%s/printer.out exec %s\n' "$work" "$program" >"$work/kelvoran"
chmod +x "$work/kelvoran"
start_in_shell run 80 25 "$work/kelvoran" "$data"

# --- the first run ------------------------------------------------------------
shows "welcome screen" "<<< Press any key to continue >>>"
send Space
shows "add-car form, since there is no directory yet" "Press {ENTER} 4 times to quit."
send Ford Enter Taurus Enter 1990 Enter 100 Enter
shows "directory lists the first car" "FORD           TAURUS         1990"
check "directory file" "$(od -An -c "$data/KELVORAN.CFG" | tr -s ' ')" "$(printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' | od -An -c | tr -s ' ')"

# --- the typical run ----------------------------------------------------------
send Enter
shows "mileage entry" "Last known Mileage:  100"
send 900 Enter
shows "status screen" "Current Mileage: 900  Last Mileage: 100  Miles Traveled: 800"
# Item i stands on row i + 5; Engine Coolant check, every 250 miles, is item 10.
check "overdue item: name and miles to go" "$(row 15 | tr -s ' ')" " Engine Coolant check 100 350 -550"
check "negative miles to go in bright red" "$(look_of run 15 -550)" "9/0/-"
check "overdue name in yellow" "$(look_of run 15 'Engine Coolant check')" "11/0/-"
check "an item not due in bright white" "$(look_of run 11 'Engine Oil/Filter')" "15/0/-"

send F5
shows "F5 selection" "{ENTER}=Change/Edit  {ESC}=Back Up"
send Down Down Down Down Down
drawn_as "highlight on Engine Oil/Filter" 11 'Engine Oil/Filter' "15/4/-"
send Enter
shows "update form" "Part(s):  Engine Oil/Filter"
send 900 Enter Enter "Main St Garage" Enter
shows "status screen after the form" "Engine Oil/Filter          900     8400     7500   $today"
send Escape
shows "key line after F5" "{F1}=HELP  {F3}=CONFIGURE"
# Item 6 is the sixth group of six lines: name, interval, date, mileage, place, cost.
check "car file: the service of item 6" \
    "$(for n in 31 32 33 34 35; do line_of FORDTAUR.90 $n; done | tr '\n' '|')" \
    "Engine Oil/Filter| 7500 |$today| 900 |Main St Garage|"
check "car file: CR LF line ends, 102 lines" "$(grep -c $'\r$' "$data/FORDTAUR.90")" 102

# --- help ---------------------------------------------------------------------
send F1
shows "help screen" "Main Menu Help"
send x
shows "status screen after help" "Engine Oil/Filter          900     8400     7500   $today"

# --- a second car, added and deleted ------------------------------------------
send F7
shows "directory on F7" "{INS}=Create New Car  {DEL}=Delete Existing Car"
send IC
shows "add-car form on Insert" "Car Make:"
send Honda Enter Civic Enter 1995 Enter 500 Enter
shows "directory lists the second car" "HONDA          CIVIC          1995"
check "directory file with two cars" "$(line_of KELVORAN.CFG 1)|$(line_of KELVORAN.CFG 5)" " 2 |HONDA"
[ -f "$data/HONDCIVI.95" ] && pass "car file of the second car" || fail "car file of the second car: $(ls "$data")"
send Down DC
shows "delete asks" "Delete (Y/N)? =>"
send y
wait_for_text run "Directory of Vehicles" 20
sleep 0.3
if screen_text run | grep -qF "HONDA"; then fail "the second car leaves the list"; else pass "the second car leaves the list"; fi
check "directory file with one car again" "$(line_of KELVORAN.CFG 1)" " 1 "
[ -f "$data/HONDCIVI.95" ] && fail "its car file removed" || pass "its car file removed"
send Enter
shows "mileage entry for the first car" "Last known Mileage:  900"
send 1200 Enter
shows "status screen" "Current Mileage: 1200  Last Mileage: 900  Miles Traveled: 300"

# --- F3: an interval and a cost -----------------------------------------------
send F3
shows "F3 grid" "{ENTER}=Edit     {ESC}=Quit"
send Enter C-y 45000 Enter Right Right Enter C-y 19.95 Enter Escape
shows "status screen after F3" "{F1}=HELP  {F3}=CONFIGURE"
check "car file: the new interval of item 1" "$(line_of FORDTAUR.90 2)" " 45000 "
check "car file: the new cost of item 1" "$(line_of FORDTAUR.90 6)" " 19.95 "
check "status screen: next service of item 1" "$(row 6 | tr -s ' ')" " Air Filter 100 45100 43900"

# --- reports: the screen, the disk, the printer -------------------------------
send F9
shows "print menu" "{F9}=All   {ESC}=Quit"
send F5 s
shows "configuration report on the screen" "Configuration Report: $today"
shows "its first pause" "Press any key to continue . . ."
check "its first row" "$(row 9 | tr -s ' ')" 'Air Filter 45000 $19.95'
# A key at each pause, each once the screen has changed from the last.
for _ in 1 2 3 4 5 6; do
    before=$(screen_text run)
    grep -qF "{F1}=HELP  {F3}=CONFIGURE" <<<"$before" && break
    send x
    deadline=$(($(now_ms) + 20000))
    while [ "$(now_ms)" -lt "$deadline" ] && [ "$(screen_text run)" = "$before" ]; do sleep 0.05; done
done
shows "status screen after the screen report" "{F1}=HELP  {F3}=CONFIGURE"

send F9
shows "print menu for the disk" "{F9}=All   {ESC}=Quit"
send F9 d
shows "report file named" "Printing report to filename FORDTAUR.RPT"
send x
shows "status screen after the disk" "{F1}=HELP  {F3}=CONFIGURE"
check "report file: three reports" "$(grep -c $'^\f\r$' "$data/FORDTAUR.RPT")" 3
check "report file: the edited item in the extended report" "$(line_of FORDTAUR.RPT 9 | tr -s ' ')" \
    "Air Filter 100 45100 43900 "

send F9
shows "print menu for the printer" "{F9}=All   {ESC}=Quit"
send F7 p
shows "status screen after printing" "{F1}=HELP  {F3}=CONFIGURE"
check "printer file: the overdue report" "$(sed -n 4p "$work/printer.out" | tr -d '\r' | tr -s ' ')" \
    " Overdue Report: $today"
if grep -qF "Engine Coolant check" "$work/printer.out"; then pass "printer file: the overdue item"; else fail "printer file: the overdue item"; fi

# --- Escape, and the terminal given back --------------------------------------
send Escape
check_given_back run "Escape" 0
send -l "typed after the end"
if wait_for_row_text run "typed after the end" 20; then pass "echo on again"; else fail "echo on again"; fi
check "no file left beside the data" "$(ls "$data" | tr '\n' ' ')" "FORDTAUR.90 FORDTAUR.RPT HISTORY.CSV KELVORAN.CFG "

tmux_finish "end to end"
