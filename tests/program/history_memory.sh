#!/usr/bin/env bash
# kelvoran history, export --history and due over a 200 MB history, each
# within an address space of 32 MB: what they hold does not grow with the
# file. Generating the file and the runs take some 15 seconds.
# Usage: history_memory.sh <kelvoran>
set -eu -o pipefail

program=$(realpath "$1")
command -v prlimit >/dev/null || { echo "SKIP: prlimit is not installed"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >KELVORAN.CFG
for i in $(seq 17); do
    printf 'Item %d\r\n 7500 \r\n01-02-1990\r\n 900 \r\nGarage\r\n 12.5 \r\n' "$i"
done >FORDTAUR.90

service='2026-01-03T09:30:00,FORDTAUR.90,FORD,TAURUS,1990,service,6,Engine Oil/Filter,8800,01-03-2026,"Joe'\''s, Main St",12.5000'
reading='2026-01-04T10:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,9000,01-04-2026,,'
pair=$(printf '%s\r\n%s\r' "$service" "$reading")
pairs=$((200 * 1000 * 1000 / (${#pair} + 1)))
{
    printf 'Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost\r\n'
    (yes "$pair" || true) | head -n $((2 * pairs))
} >HISTORY.CSV
records=$((2 * pairs))

limited() { prlimit --as=$((32 * 1024 * 1024)) "$program" "$@"; }
fail() { echo "FAIL: $*"; exit 1; }

# Every record counts: the CSV forms are the file itself.
limited history --csv | cmp -s - HISTORY.CSV || fail "history --csv is not the file"
limited export --history | cmp -s - HISTORY.CSV || fail "export --history is not the file"
lines=$(limited history | wc -l) || fail "history did not end well"
[ "$lines" = $((records + 1)) ] || fail "history wrote $lines lines for $records records"
lines=$(limited history --car 1 --item 6 | wc -l) || fail "history --car 1 --item 6 did not end well"
[ "$lines" = $((pairs + 1)) ] || fail "history --car 1 --item 6 wrote $lines lines for $pairs services"
status=0
limited due >/dev/null || status=$?
[ "$status" = 1 ] || fail "due ended with $status, not 1 (items overdue at 9000)"
echo "PASS: $records records, $(stat -c %s HISTORY.CSV) bytes, within 32 MB"
