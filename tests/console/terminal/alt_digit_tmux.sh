#!/usr/bin/env bash
# Alt+digit as the function keys in a real terminal (tmux sends M-1 as Escape
# and 1 at once): help, the update selection, the print menu and its extended
# report; in a typed line Alt+digit types nothing, and Escape with a digit
# typed after the delay stays Escape and the digit. The delay of a lone Escape
# is timed from the program's own reads and writes, when strace can trace.
# Usage: alt_digit_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../../support/tmux.sh"
tmux_setup alt-digit
data=$work/data
mkdir "$data"
expect() { expect_row run "$1" "$2"; }

lay_out_one_car "$data"

# The standard delay (whatever the caller's ESCDELAY), under strace where it
# works (a sanitizer build's leak check cannot run traced).
trace=$work/trace
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
    printf '#!/bin/sh\nexec env -u ESCDELAY ASAN_OPTIONS=detect_leaks=0 strace -ttt -e trace=read,write -o %s %s\n' "$trace" "$program" >"$work/run"
else
    printf '#!/bin/sh\nexec env -u ESCDELAY %s\n' "$program" >"$work/run"
fi
chmod +x "$work/run"

start_in_shell run 80 25 "$work/run" "$data"
expect "welcome screen" "<<< Press any key to continue >>>"
tm send-keys -t run Space
expect "directory" "Ford           Taurus         1990"
tm send-keys -t run Enter
expect "mileage entry" "Last known Mileage:  20000"

# A typed line takes no function key: Alt+5 leaves it as it is.
tm send-keys -t run 4000 M-5
sleep 0.2
tm send-keys -t run 1
expect "typed line: Alt+5 types nothing" "Current Mileage is:  40001"
# Escape erases the line; a digit after the delay is typed.
tm send-keys -t run Escape
sleep 0.2
tm send-keys -t run 4
sleep 0.1
tm send-keys -t run 0000
if wait_for_row_text run "Current Mileage is:  40000" && ! screen_text run | grep -qF "400014"; then
    pass "typed line: Escape, then a digit after the delay, is Escape and the digit"
else
    fail "typed line: Escape, then a digit after the delay (screen: $(screen_text run | grep -F 'Current Mileage is'))"
fi
tm send-keys -t run Enter
expect "status screen" "{F1}=HELP  {F3}=CONFIGURE"

tm send-keys -t run M-1
expect "Alt+1 on the main menu opens help" "Main Menu Help"
tm send-keys -t run x
expect "status screen after help" "{F1}=HELP  {F3}=CONFIGURE"

tm send-keys -t run M-5
expect "Alt+5 opens the update selection" "{ENTER}=Change/Edit"
tm send-keys -t run Escape
expect "Escape leaves the update selection" "{F1}=HELP  {F3}=CONFIGURE"

tm send-keys -t run M-9
expect "Alt+9 opens the print menu" "{F3}=Extended   {F5}=Config    {F7}=OverDue   {F9}=All   {ESC}=Quit"
tm send-keys -t run M-3
expect "Alt+3 in the print menu chooses a report" "(S)creen, (D)isk, or (P)rinter   - {ESC} to quit"
tm send-keys -t run d
expect "the report goes to the report file" "Printing report to filename FORDTAUR.RPT"
tm send-keys -t run x
expect "status screen after the report" "{F1}=HELP  {F3}=CONFIGURE"
report=$data/FORDTAUR.RPT
check "the report file holds one report" "$(grep -c $'^\f\r$' "$report")" 1
check "the report is the extended report" "$(sed -n 4p "$report" | tr -d '\r')" \
    "                          Extended Report: $(date +%m-%d-%Y)"

# Escapes close the help screen that Alt+1 opened: lone ones, which wait the
# delay, and ones sent as CSI u, which need none; the time between them is the
# wait. No file is written on the way, which would take its own time.
sleep 0.1
timed_from=$(($(wc -l <"$trace" 2>/dev/null || echo 0) + 1))
for _ in 1 2 3 4 5 6 7; do
    for escape in Escape "-l $'\e[27u'"; do
        tm send-keys -t run M-1
        wait_for_row_text run "Main Menu Help" || fail "Alt+1 opens help again"
        eval tm send-keys -t run "$escape"
        wait_for_row_text run "{F1}=HELP  {F3}=CONFIGURE" || fail "$escape closes help"
    done
done
sleep 0.1
timed_to=$(wc -l <"$trace" 2>/dev/null || echo 0)
tm send-keys -t run Escape
check_given_back run "Escape on the main menu ends the program" 0

# The times from reading an Escape of the form to the next write to the terminal.
answers() {
    sed -n "${timed_from},${timed_to}p" "$trace" | awk -v form="$1" '
        index($0, " read(0, \"" form "\", ") { escape = $1; next }
        escape != "" && / write\(1, / { printf "%.2f\n", ($1 - escape) * 1000; escape = "" }
    ' | sort -n
}
median() { sed -n "$((($(wc -l <<<"$1") + 1) / 2))p" <<<"$1"; }
if [ -s "$trace" ]; then
    lone=$(answers '\\33')
    csi=$(answers '\\33[27u')
    echo "lone Escape to the screen's answer, ms: $(tr '\n' ' ' <<<"$lone")"
    echo "CSI u Escape to the screen's answer, ms: $(tr '\n' ' ' <<<"$csi")"
    check "seven Escapes of each form timed" "$(wc -l <<<"$lone") $(wc -l <<<"$csi")" "7 7"
    wait=$(awk -v a="$(median "$lone")" -v b="$(median "$csi")" 'BEGIN { printf "%.2f", a - b }')
    # Never before the delay, and no more than 2 ms after it.
    if awk -v least="$(head -n 1 <<<"$lone")" -v wait="$wait" 'BEGIN { exit !(least >= 25 && wait < 27) }'; then
        pass "a lone Escape waits its 25 ms delay: $wait ms more than an Escape without delay (medians)"
    else
        fail "a lone Escape waits its 25 ms delay, within 2 ms: $wait ms more, least $(head -n 1 <<<"$lone") ms"
    fi
else
    echo "SKIP: the Escape delay is not timed (strace cannot trace here)"
fi

tmux_finish "Alt+digit"
