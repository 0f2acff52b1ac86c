#!/usr/bin/env bash
# A first run of the program in a real terminal, as a new user goes through it:
# welcome, the first car, the directory, the mileage, the status screen, help,
# and Escape. Usage: first_run_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup first-run
mkdir "$work/data"
expect() { expect_row run "$1" "$2"; }

start_in_shell run 80 25 "$program" "$work/data"

expect "welcome screen" "<<< Press any key to continue >>>"
tm send-keys -t run Space
expect "add-car form on the first run" "Press {ENTER} 4 times to quit."
tm send-keys -t run Enter Enter Enter Enter
sleep 0.3
expect "four Enters do not skip the first car" "Car's Current Mileage:"
tm send-keys -t run Ford Enter Taurus Enter 1990 Enter 900 Enter
expect "directory lists the new car" "FORD           TAURUS         1990"
tm send-keys -t run Enter
expect "mileage entry" "Last known Mileage:  900"
tm send-keys -t run 1500 Enter
expect "status screen" "Current Mileage: 1500  Last Mileage: 900  Miles Traveled: 600"
row15=$(tm capture-pane -p -e -t run -S 14 -E 14)
case $row15 in
    *$'\e[91m'*-350* | *$'\e[1m\e[31m'*-350* | *$'\e[31;1m'*-350* | *$'\e[1;31m'*-350*) pass "overdue miles to go in bright red" ;;
    *) fail "overdue miles to go in bright red: $(printf %q "$row15")" ;;
esac
tm send-keys -t run F1
expect "help screen" "Main Menu Help"
tm send-keys -t run F5
expect "status screen after help" "{F1}=HELP  {F3}=CONFIGURE"
tm send-keys -t run Escape
expect "Escape ends the program" "ended with status 0"

if printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' | cmp -s - "$work/data/KELVORAN.CFG"; then
    pass "directory file bytes"
else
    fail "directory file bytes: $(od -c "$work/data/KELVORAN.CFG")"
fi
lines=$(tr -cd '\n' <"$work/data/FORDTAUR.90" | wc -c)
[ "$lines" = 102 ] && pass "car file of 102 lines" || fail "car file of 102 lines: $lines"

# A first run in a folder the user cannot write to is refused at once, naming
# the folder, before the welcome screen or the form. The superuser writes
# everywhere: it runs the program as nobody.
mkdir "$work/closed"
chmod 755 "$work" "$work/closed"
printf '#!/bin/sh\nexec "$@"\n' >"$work/as-user"
if [ "$(id -u)" = 0 ]; then
    printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"\n' >"$work/as-user"
else
    chmod 555 "$work/closed"
fi
chmod 755 "$work/as-user"
if "$work/as-user" test -x "$program" 2>/dev/null && "$work/as-user" sh -c "cd '$work/closed'" 2>/dev/null; then
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$work/as-user" "$program" >"$work/closed-run"
    chmod 755 "$work/closed-run"
    start_in_shell closed 200 25 "$work/closed-run" "$work/closed"
    if wait_for_row_text closed "ended with status"; then
        shown=$(screen_text closed)
        case $shown in
            *"kelvoran: cannot create files in $work/closed (Permission denied): the first car could not be saved there"*"ended with status 1"*)
                pass "a folder that takes no file is refused, named, with status 1" ;;
            *) fail "a folder that takes no file is refused, named, with status 1: $shown" ;;
        esac
        case $shown in
            *"Press any key"* | *"Car Make"*) fail "nothing is asked before the refusal" ;;
            *) pass "nothing is asked before the refusal" ;;
        esac
    else
        fail "the program in a closed folder ends by itself"
        screen_text closed
    fi
    [ -z "$(ls -A "$work/closed")" ] && pass "nothing is left in the closed folder" || fail "files left: $(ls -A "$work/closed")"
else
    echo "SKIP: the closed folder cannot be tried here (no other user can reach the program)"
fi

tmux_finish "first run"
