#!/usr/bin/env bash
# One screen program per data directory: a second one is refused before it
# takes the terminal, with status 1 and no file changed, and so is a command
# that writes; the commands that read run beside the first without waiting; the first saves as ever; a start after the
# first has ended, or after it was killed, runs and cleans up.
# Usage: data_lock_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../support/tmux.sh"
tmux_setup data-lock
keep_server

mkdir "$work/data"
data=$(realpath "$work/data")
printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$data/KELVORAN.CFG"
# Numbers without the blanks this program writes around them: a save changes the bytes.
for i in $(seq 17); do printf 'Item %d\r\n7500\r\n\r\n900\r\n\r\n0\r\n' "$i"; done >"$data/FORDTAUR.90"
saved=$(for i in $(seq 17); do printf 'Item %d\r\n 7500 \r\n\r\n 900 \r\n\r\n 0 \r\n' "$i"; done | md5sum)

snapshot() { (cd "$data" && ls -A && cat -- * .kelvoran-* 2>/dev/null | md5sum); }
commands() { (cd "$data" && timeout 5 "$program" report all --car 1 --mileage 1500 && timeout 5 "$program" export) | md5sum; }
alone=$(commands)

start_in_shell first 80 25 "$program" "$data"
wait_for_row_text first "<<< Press any key to continue >>>" || fail "the first program starts"
first=$(child_pid first)
# What the second must leave alone: the first's save in progress.
printf 'half a save' >"$data/.kelvoran-a1b2c3"
before=$(snapshot)

start_in_shell second 80 25 "$program" "$data"
check "a second program: exit status" "$(wait_for_end second)" 1
check "a second program: its message" "$(tm capture-pane -p -J -t second | head -n 1)" \
    "kelvoran: the data in $data is in use by another kelvoran (process $first)"
check "a second program: files unchanged" "$(snapshot)" "$before"
# Without a terminal it would say so if it looked at the terminal first.
message=$(cd "$data" && "$program" </dev/null 2>&1 >/dev/null)
check "a second program without a terminal: refused before the terminal is looked at" "$? $message" \
    "1 kelvoran: the data in $data is in use by another kelvoran (process $first)"

# A command that writes is refused as a second program is.
message=$(cd "$data" && timeout 5 "$program" history --car 1 --void 2026-01-02T08:00:00 2>&1 >/dev/null)
check "history --void beside the first: refused" "$? $message" \
    "1 kelvoran: the data in $data is in use by another kelvoran (process $first)"
check "history --void beside the first: files unchanged" "$(snapshot)" "$before"

check "report and export beside the first, without waiting" "$(commands)" "$alone"

to_status_screen first 1500 "the first program"
tm send-keys -t first F7
wait_for_row_text first "Directory of Vehicles" || fail "the first program: back on the directory screen"
check "the first program saves as ever" "$(md5sum <"$data/FORDTAUR.90")" "$saved"
tm send-keys -t first Escape
check "the first program ends as ever" "$(wait_for_end first)" 0
check "the first program left the other save alone" "$(cat "$data/.kelvoran-a1b2c3")" "half a save"

# Now the temporary file is a killed save's leftover: the next start removes it.
start_in_shell third 80 25 "$program" "$data"
if wait_for_row_text third "<<< Press any key to continue >>>"; then
    pass "a start after the first has ended runs"
else
    fail "a start after the first has ended runs"; screen_text third
fi
check "a start after the first has ended removes the leftover" "$(ls -A "$data")" "$(printf 'FORDTAUR.90\nHISTORY.CSV\nKELVORAN.CFG')"

kill -KILL "$(child_pid third)"
check "a killed program ends" "$(wait_for_end third)" 137
start_in_shell fourth 80 25 "$program" "$data"
if wait_for_row_text fourth "<<< Press any key to continue >>>"; then
    pass "a killed program's lock is no lock"
else
    fail "a killed program's lock is no lock"; screen_text fourth
fi
tm send-keys -t fourth Space
wait_for_row_text fourth "Directory of Vehicles" || fail "the fourth program: the directory screen"
tm send-keys -t fourth Escape
check "the fourth program ends" "$(wait_for_end fourth)" 0

tmux_finish "data lock"
