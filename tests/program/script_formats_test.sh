#!/usr/bin/env bash
# What `due --json` and `calendar` write, read by real parsers: the JSON by
# python3's json module (and jq where installed), the iCalendar file by
# Debian's python3-icalendar; a part name with a comma, a semicolon and a
# character beyond ASCII in both.
# Usage: script_formats_test.sh <kelvoran>
set -u

program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's own python3, where its packages are.
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || { echo "SKIP: python3 is not installed"; exit 77; }
"$python" -c 'import icalendar' 2>/dev/null ||
    { echo "SKIP: python3-icalendar is not installed (apt-get install python3-icalendar)"; exit 77; }

# One car: 17 items every 1000 miles, last done at 900; item 14's name has a
# comma, a semicolon and u-umlaut (code page 437 0x81), its last service on
# the 15th two months ago and a time interval of six months. Driven 10 miles a day: 1000
# sixty days ago, 1600 today, so that every item is estimated 30 days from now.
cd "$work" || exit 1
day() { date -d "$1 days" +%m-%d-%Y; }
serviced="$(date +%Y-%m-15) - 2 months"
printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >KELVORAN.CFG
for i in $(seq 17); do
    if [ "$i" = 14 ]; then
        printf '"Brake fluid, DOT 4; M\x81ller"\r\n 1000 \r\n%s\r\n 900 \r\nGarage\r\n 0 \r\n' "$(date -d "$serviced" +%m-%d-%Y)"
    else
        printf 'Item %d\r\n 1000 \r\n\r\n 900 \r\n\r\n 0 \r\n' "$i"
    fi
done >FORDTAUR.90
{
    printf 'Recorded,Car file,Make,Model,Year,Event,Item,Part name,Mileage,Date,Place,Cost\r\n'
    printf '2026-01-01T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,1000,%s,,\r\n' "$(day -60)"
    printf '2026-01-01T08:00:00,FORDTAUR.90,FORD,TAURUS,1990,odometer,,,1600,%s,,\r\n' "$(day 0)"
} >HISTORY.CSV
printf 'Car file,Item,Part name,Months\r\nFORDTAUR.90,14,Brake fluid,6\r\n' >INTERVALS.CSV

failures=0
"$program" due --json --within 500 --days 400 >due.json; status=$?
[ "$status" = 0 ] || { echo "FAIL: due --json gave status $status"; failures=$((failures + 1)); }
"$python" -m json.tool due.json >/dev/null || { echo "FAIL: python3 -m json.tool refuses due --json"; failures=$((failures + 1)); }
DUE14=$(date -d "$serviced + 6 months" +%F) EST=$(date -d '30 days' +%F) "$python" - <<'PY' || failures=$((failures + 1))
import json, os, sys
entries = json.load(open("due.json", encoding="utf-8", errors="strict"))
problems = []
def check(ok, what):
    if not ok: problems.append(what)
check(isinstance(entries, list) and len(entries) == 18, "18 entries: each item by miles, item 14 by date too: %d" % len(entries))
for e in entries:
    check(set(e) == {"car", "item", "rule", "miles_to_go", "due_date", "estimated_date"}, "keys %s" % sorted(e))
    check(e["car"] == {"number": 1, "make": "FORD", "model": "TAURUS", "year": "1990", "file": "FORDTAUR.90"}, "car %s" % e["car"])
    check(set(e["item"]) == {"number", "part"}, "item keys %s" % e["item"])
    check(e["rule"] in ("miles", "date", "estimate"), "rule %s" % e["rule"])
    check(type(e["miles_to_go"]) is int and e["miles_to_go"] == 300, "miles_to_go %s" % e["miles_to_go"])
    check(e["estimated_date"] == os.environ["EST"], "estimated_date %s" % e["estimated_date"])
brake = [e for e in entries if e["item"]["number"] == 14]
check([e["rule"] for e in brake] == ["miles", "date"], "item 14's rules %s" % [e["rule"] for e in brake])
check(all(e["item"]["part"] == "Brake fluid, DOT 4; M\u00fcller" for e in brake), "item 14's part %r" % brake[0]["item"]["part"])
check(all(e["due_date"] == os.environ["DUE14"] for e in brake), "item 14's due date %s" % brake[0]["due_date"])
check(all(e["due_date"] is None for e in entries if e["item"]["number"] != 14), "no due date without a time interval")
for p in problems: print("FAIL: due --json: " + p)
if not problems: print("PASS: due --json reads as JSON with exactly its keys")
sys.exit(1 if problems else 0)
PY
if command -v jq >/dev/null; then
    jq -e 'length == 18 and all(.[]; keys == ["car","due_date","estimated_date","item","miles_to_go","rule"])' due.json >/dev/null &&
        echo "PASS: jq reads due --json" || { echo "FAIL: jq refuses due --json"; failures=$((failures + 1)); }
else
    echo "note: jq is not installed, only python3 read the JSON"
fi
[ "$("$program" due --json)" = "[]" ] && echo "PASS: nothing due is an empty array" ||
    { echo "FAIL: nothing due is not []"; failures=$((failures + 1)); }

"$program" calendar >first.ics && sleep 1 && "$program" calendar >second.ics && "$program" calendar --days 29 >soon.ics ||
    { echo "FAIL: calendar failed"; failures=$((failures + 1)); }
DUE14=$(date -d "$serviced + 6 months" +%Y%m%d) EST=$(date -d '30 days' +%Y%m%d) "$python" - <<'PY' || failures=$((failures + 1))
import os, sys, icalendar
problems = []
def check(ok, what):
    if not ok: problems.append(what)
raw = open("first.ics", "rb").read()
check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""), "every line ends in CR LF")
check(all(len(line) <= 75 for line in raw.split(b"\r\n")), "no line beyond 75 octets")
raw.decode("utf-8")  # strict
def events(name):
    calendar = icalendar.Calendar.from_ical(open(name, "rb").read())
    check(str(calendar["VERSION"]) == "2.0" and "PRODID" in calendar, name + ": VERSION and PRODID")
    return {str(e["UID"]): e for e in calendar.walk("VEVENT")}
first, second, soon = events("first.ics"), events("second.ics"), events("soon.ics")
check(len(first) == 18, "an event per estimated date and one per due date: %d" % len(first))
check(set(first) == set(second), "the same UIDs from run to run")
due = first.get("FORDTAUR.90-14-due@kelvoran")
check(due is not None, "item 14's due event by its UID")
if due is not None:
    check(str(due["SUMMARY"]) == "FORD TAURUS 1990: Brake fluid, DOT 4; M\u00fcller due", "summary %r" % str(due["SUMMARY"]))
    check(due.decoded("DTSTART").strftime("%Y%m%d") == os.environ["DUE14"], "due on %s" % due.decoded("DTSTART"))
    check(str(due["DESCRIPTION"]).startswith("300 miles to go.\nLast service "), "description %r" % str(due["DESCRIPTION"]))
    check("DTSTAMP" in due, "DTSTAMP")
estimated = first.get("FORDTAUR.90-14-estimated@kelvoran")
check(estimated is not None and "(estimated)" in str(estimated["SUMMARY"]), "item 14's estimated event says so")
if estimated is not None:
    check(estimated.decoded("DTSTART").strftime("%Y%m%d") == os.environ["EST"], "estimated on %s" % estimated.decoded("DTSTART"))
    check("from 2 readings over 60 days" in str(estimated["DESCRIPTION"]), "the estimate's basis")
check(len(soon) == 0, "--days 29: no date within: %d" % len(soon))
for p in problems: print("FAIL: calendar: " + p)
if not problems: print("PASS: calendar reads as iCalendar, its UIDs stable, its texts whole")
sys.exit(1 if problems else 0)
PY
[ "$("$program" calendar --days 30 | grep -c '^BEGIN:VEVENT')" = 17 ] && echo "PASS: --days 30 takes the estimates of the 30th day" ||
    { echo "FAIL: calendar --days 30"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && { echo "script formats: all checks passed"; exit 0; }
echo "script formats: $failures check(s) failed"
exit 1
