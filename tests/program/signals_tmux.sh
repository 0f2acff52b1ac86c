#!/usr/bin/env bash
# SIGINT, SIGTERM, SIGHUP and SIGQUIT on every screen end the program with the
# terminal given back and the status 128 + the signal. No data file changes,
# except that a change recorded in F3 or F5 is saved first, with the bytes that
# leaving F3 or F5 would have written.
# Usage: signals_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup signals
# A printer that can never be reached, for the printer dialogue.
export KELVORAN_PRINTER=$work/no/such/folder/printer
keep_server

send() { tm send-keys -t run "$@"; }
wait_row() { wait_for_row_text run "$1" 20 || { fail "$screen: '$1' did not show"; screen_text run; }; }

# The keys that reach each screen from the welcome screen.
reach_status() { to_status_screen run 1500 "$screen"; }
reach_directory() { send Space; wait_row "Directory of Vehicles"; }
reach_add_form() { send Space; wait_row "Directory of Vehicles"; send IC; wait_row "Car Make:"; send Sa; }
reach_mileage_entry() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send 12; }
reach_help() { reach_status; send F1; wait_row "Main Menu Help"; }
reach_welcome() { :; }
reach_f3_field() { reach_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send 12; }
reach_f5_form() { reach_status; send F5; wait_row "{ENTER}=Change/Edit"; send Down Enter; wait_row "Place of Update:"; send 14; }
reach_f3_after_edit() { reach_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send C-y 9000 Enter; wait_row "9000  Item 1"; }
reach_f5_after_form() {
    reach_status; send F5; wait_row "{ENTER}=Change/Edit"; send Down Enter; wait_row "Place of Update:"
    send 1400 Enter 01-15-1994 Enter Garage Enter; wait_row "01-15-1994"
}
reach_screen_report() { reach_status; send F9; wait_row "{F3}=Extended"; send F3; wait_row "(S)creen"; send s; wait_row "Press any key to continue"; }
reach_printer_dialogue() { reach_status; send F9; wait_row "{F3}=Extended"; send F7; wait_row "(S)creen"; send p; wait_row "NOT ONLINE"; }

lay_out() {
    rm -rf "$work/data" && mkdir "$work/data"
    printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$work/data/KELVORAN.CFG"
    for i in $(seq 17); do printf 'Item %d\r\n 7500 \r\n\r\n 900 \r\n\r\n 0 \r\n' "$i"; done >"$work/data/FORDTAUR.90"
}
# Without the history: it takes the reading typed on the way to the screen,
# before the signal, which itself writes nothing.
snapshot() { (cd "$work/data" && ls -A | grep -vx HISTORY.CSV && cat -- *[!V] 2>/dev/null | md5sum); }

start_run() {
    tm kill-session -t run 2>/dev/null
    start_in_shell run 80 25 "$program" "$work/data"
    wait_row "<<< Press any key to continue >>>"
}

# The files as leaving F3 or F5 there, and then the program, leaves them.
files_after_leaving() {
    lay_out
    start_run
    "reach_$screen"
    send Escape; wait_row "{F7}=DIRECTORY"; send Escape
    wait_for_end run >/dev/null || fail "$screen: leaving ends the program"
    snapshot
}

for screen in welcome directory add_form mileage_entry status help f3_field f5_form f3_after_edit f5_after_form \
    screen_report printer_dialogue; do
    lay_out
    expected=$(snapshot) what="files unchanged"
    case $screen in *_after_*)
        expected=$(files_after_leaving) what="saved as leaving saves"
        [ "$expected" != "$(lay_out && snapshot)" ] || fail "$screen: leaving changes the car file" ;;
    esac
    for signal in INT TERM HUP QUIT; do
        lay_out
        start_run
        "reach_$screen"
        sleep 0.2
        kill -s "$signal" "$(child_pid run)"
        check_given_back run "SIG$signal on the $screen screen" $((128 + $(kill -l "$signal")))
        check "SIG$signal on the $screen screen: $what" "$(snapshot)" "$expected"
    done
done

tmux_finish "signals"
