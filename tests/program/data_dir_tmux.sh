#!/usr/bin/env bash
# The data directory of --data-dir, in a real terminal and for the commands: a
# first run started elsewhere writes its files there and nothing where it was
# started; a later run given the directory by a relative name finds the car,
# writes the report file there and holds the directory's lock; report and
# export read it from anywhere, and their messages name its files. A directory
# that does not exist is one line, status 2, and the terminal is never taken.
# KELVORAN_DATA_DIR does the same where -d is not given.
# Usage: data_dir_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup data-dir
cars=$work/cars
elsewhere=$work/elsewhere
mkdir "$cars" "$elsewhere"
keep_server
expect() { expect_row "$1" "$2" "$3"; }

# The program with arguments (no blanks in them) under a shell that stays.
run_in() {
    local session=$1 directory=$2
    shift 2
    tm new-session -d -s "$session" -x 80 -y 25 -c "$directory" \
        "sh -c '\"\$0\" \"\$@\"; echo \"ended with status \$?\"; exec sleep 3600' '$program' $*"
}
nothing_in() { [ -z "$(ls -A "$1")" ] && pass "$2" || fail "$2: $(ls -A "$1" | tr '\n' ' ')"; }

run_in first "$elsewhere" --data-dir "$cars"
expect first "welcome screen" "<<< Press any key to continue >>>"
tm send-keys -t first Space
expect first "add-car form: the data directory is empty" "Press {ENTER} 4 times to quit."
tm send-keys -t first Ford Enter Taurus Enter 1990 Enter 900 Enter
expect first "directory lists the new car" "FORD           TAURUS         1990"
tm send-keys -t first Escape
check_given_back first "first run with --data-dir" 0
[ -f "$cars/KELVORAN.CFG" ] && [ -f "$cars/FORDTAUR.90" ] && pass "the files are in the data directory" ||
    fail "the files are in the data directory: $(ls -A "$cars" | tr '\n' ' ')"
nothing_in "$elsewhere" "nothing where the program was started"

run_in second "$work" -d cars
to_status_screen second 1500 "second run"
expect second "status screen: the car read from the data directory" "Current Mileage: 1500  Last Mileage: 900"
# The lock is the data directory's, and its message names the directory as given.
holder=$(child_pid second)
message=$(cd "$elsewhere" && "$program" -d ../cars </dev/null 2>&1 >/dev/null)
check "a second program on the same data directory" "$? $message" \
    "1 kelvoran: the data in ../cars is in use by another kelvoran (process $holder)"
tm send-keys -t second F9
expect second "print menu" "{F9}=All"
tm send-keys -t second F7 d
expect second "report file written" "Printing report to filename FORDTAUR.RPT"
tm send-keys -t second x
expect second "status screen after the report" "{F1}=HELP  {F3}=CONFIGURE"
tm send-keys -t second Escape
check_given_back second "second run with -d and a relative name" 0
[ -f "$cars/FORDTAUR.RPT" ] && pass "the report file is in the data directory" || fail "no $cars/FORDTAUR.RPT"
check "files of the data directory" "$(cd "$cars" && ls -A | tr '\n' ' ')" "FORDTAUR.90 FORDTAUR.RPT HISTORY.CSV KELVORAN.CFG "
check "files where the second run started" "$(cd "$work" && ls -A | grep -v '^tmux' | tr '\n' ' ')" "cars elsewhere "

run_in missing "$elsewhere" -d "$work/none"
expect missing "a missing data directory is named" "kelvoran: the data directory '$work/none' does not exist"
check_given_back missing "a missing data directory" 2

# The commands, from elsewhere: the same report as the Disk destination wrote.
cd "$elsewhere" || exit 1
"$program" -d ../cars report overdue --mileage 1500 >"$work/report.out"
check "report with -d: status" "$?" 0
cmp -s "$work/report.out" "$cars/FORDTAUR.RPT" && pass "report with -d: the report file's bytes" ||
    fail "report with -d differs from the report file"
csv=$("$program" export --data-dir="$cars" | tr -d '\r')
check "export with --data-dir" "$(sed -n 2p <<<"$csv")" "FORD,TAURUS,1990,1,Air Filter,30000,900,30900,,,0.0000"
spaced="$work/my cars"
cp -r "$cars" "$spaced"
rm "$spaced/FORDTAUR.90"
message=$("$program" report all -d "$spaced" 2>&1 >/dev/null)
check "a missing car file named in the data directory: status" "$?" 1
check "a missing car file named in the data directory" "$message" "kelvoran: $spaced/FORDTAUR.90: not found"
nothing_in "$elsewhere" "the commands leave nothing where they run"

# KELVORAN_DATA_DIR in the environment, without -d: the screen program started
# elsewhere reads and writes the directory it names and holds its lock, whose
# message names it; one that does not exist is named with the variable.
tm set-environment -g KELVORAN_DATA_DIR "$cars"
start_on_status_screen from_env "$program" "$elsewhere" 2000 "KELVORAN_DATA_DIR"
expect from_env "status screen: the car of KELVORAN_DATA_DIR" "Current Mileage: 2000  Last Mileage: 900"
holder=$(child_pid from_env)
message=$(cd "$elsewhere" && KELVORAN_DATA_DIR=$cars "$program" </dev/null 2>&1 >/dev/null)
check "a second program on the data directory of KELVORAN_DATA_DIR" "$? $message" \
    "1 kelvoran: the data in $cars is in use by another kelvoran (process $holder)"
tm send-keys -t from_env Escape
check_given_back from_env "a run with KELVORAN_DATA_DIR" 0
check "the odometer reading recorded in the data directory" \
    "$(tail -n 1 "$cars/HISTORY.CSV" | cut -d, -f2,6,9)" "FORDTAUR.90,odometer,2000"
nothing_in "$elsewhere" "nothing where the run with KELVORAN_DATA_DIR started"
tm set-environment -g KELVORAN_DATA_DIR ../none
start_in_shell env_missing 80 25 "$program" "$elsewhere"
expect env_missing "a missing KELVORAN_DATA_DIR is named" \
    "kelvoran: the data directory '../none' from KELVORAN_DATA_DIR does not exist"
check_given_back env_missing "a missing KELVORAN_DATA_DIR" 2
tm set-environment -gu KELVORAN_DATA_DIR

tmux_finish "data directory"
