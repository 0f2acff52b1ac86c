#!/usr/bin/env bash
# The time of `kelvoran notify` (and of `due`, `calendar`, `due --json`) over a
# history of 100,000 records: ten cars, each with a time interval on two items,
# readings and services over the last years, the newest within the driving
# rate's year. Each command is run once to warm the page cache, then timed over
# rounds and reported as the median wall time. A figure, not a test.
# Usage: bash bench/notify_time.sh [build directory, default build] [records, default 100000]
set -eu

cd "$(dirname "$0")/.."
build=${1:-build}
records=${2:-100000}
cmake --build "$build" -j --target kelvoran >/dev/null
program=$(realpath "$build/kelvoran")
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT; echo "data in $work"
cd "$work"

python3 - "$records" <<'PY'
import datetime, sys
records = int(sys.argv[1])
makes = [("FORD", "TAURUS", "1990"), ("SAAB", "900_", "1979"), ("VW", "GOLF", "1985"), ("TOYO", "CORO", "2015"),
         ("HOND", "CIVI", "2001"), ("MAZD", "MIAT", "1995"), ("VOLV", "240_", "1988"), ("FIAT", "PAND", "2010"),
         ("AUDI", "A4__", "2005"), ("BMW_", "320I", "1999")]
with open("KELVORAN.CFG", "w", newline="") as f:
    f.write(" %d \r\n" % len(makes) + "".join("%s\r\n%s\r\n%s\r\n" % car for car in makes))
files = []
for make, model, year in makes:
    name = (make + "____")[:4] + (model + "____")[:4] + "." + year[-2:]
    files.append((name, make, model, year))
    with open(name, "w", newline="") as f:
        for i in range(1, 18):
            f.write("Item %d\r\n 7500 \r\n06-01-2026\r\n 50000 \r\nGarage\r\n 0 \r\n" % i)
with open("INTERVALS.CSV", "w", newline="") as f:
    f.write("Car file,Item,Part name,Months\r\n")
    for name, *_ in sorted(files):
        f.write("%s,10,Item 10,12\r\n%s,14,Item 14,24\r\n" % (name, name))
today = datetime.date.today()
with open("HISTORY.CSV", "w", newline="") as f:
    f.write("Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost\r\n")
    for n in range(records):
        name, make, model, year = files[n % len(files)]
        day = today - datetime.timedelta(days=(records - n) * 3000 // records)
        mileage = 50000 + n // len(files)
        recorded = day.isoformat() + "T08:00:00"
        if n % 4:
            f.write("%s,%s,%s,%s,%s,odometer,,,%d,%s,,\r\n" % (recorded, name, make, model, year, mileage, day.strftime("%m-%d-%Y")))
        else:
            item = n % 17 + 1
            f.write("%s,%s,%s,%s,%s,service,%d,Item %d,%d,%s,Garage,12.5000\r\n" % (recorded, name, make, model, year, item, item, mileage, day.strftime("%m-%d-%Y")))
PY
echo "$(wc -l <HISTORY.CSV) lines of history, $(du -h HISTORY.CSV | cut -f1)"

median_ms() {
    local times=() i start end
    "$@" >/dev/null 2>&1 || true
    for i in $(seq 21); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 11p | awk '{ printf "%.1f ms", $1 / 1000 }'
}
rm -f NOTIFY.STATE
echo "notify, first run (delivers, writes NOTIFY.STATE): $(median_ms sh -c "rm -f NOTIFY.STATE; exec '$program' notify --within 500 --days 30")"
"$program" notify --within 500 --days 30 >/dev/null || true
echo "notify, nothing new:                               $(median_ms "$program" notify --within 500 --days 30)"
echo "notify --json to cat, nothing new:                 $(median_ms "$program" notify --json --within 500 --days 30 -- cat)"
echo "due --within 500 --days 30:                        $(median_ms "$program" due --within 500 --days 30)"
echo "due --json:                                        $(median_ms "$program" due --json)"
echo "calendar:                                          $(median_ms "$program" calendar)"
echo "sh -c exit (the start of a process, for scale):    $(median_ms sh -c 'rm -f /dev/null/x; exit 0')"
