#!/usr/bin/env bash
# The mails that the README's crontab line and the manual page's script send,
# run as cron runs them (sh, a bare environment) with a stub mail: none when
# nothing is due, the list when it is new, none when it is the one mailed
# before, the error (never an empty mail) when notify fails.
# Usage: cron_example_test.sh <kelvoran> <source directory>
set -u

program=$(realpath "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$3', got '$2')"; fi; }

# The README's line without its schedule, the program by its name on PATH.
readme=$(sed -n 's/^    0 6 \* \* \* //p' "$source_dir/README.md" | sed 's|/usr/bin/kelvoran|kelvoran|g')
# The manual page's script, from its first line to the end of its example.
manual=$(sed -n '/^#!\/bin\/sh$/,/^\.fi$/p' "$source_dir/doc/kelvoran.1" | sed '$d; s/\\-/-/g')
[ -n "$readme" ] && pass "the README's crontab line is found" || fail "no crontab line in README.md"
[ -n "$manual" ] && pass "the manual page's script is found" || fail "no script in doc/kelvoran.1"

mkdir "$work/bin" "$work/mail"
ln -s "$program" "$work/bin/kelvoran"
# Each mail as a file: its arguments on the first line, then its body.
cat >"$work/bin/mail" <<'EOF'
#!/bin/sh
# With $MAILBOX/../refuse, the list's mail is refused (the error's is sent).
case "$*" in "-s Car maintenance "*) [ -e "$MAILBOX/../refuse" ] && { cat >/dev/null; echo "mail: refused" >&2; exit 1; } ;; esac
n=$(ls "$MAILBOX" | wc -l)
{ echo "$*"; cat; } >"$MAILBOX/$n"
EOF
chmod +x "$work/bin/mail"

# One car, FORD TAURUS 1990: its odd items serviced at 900 and its even ones
# at 9000, every 7500 miles, so that the odd ones are overdue at 9000 when
# $1 is "overdue", and none is when every item was serviced at 9000.
lay_out() {
    local odd=900
    [ "$1" = overdue ] || odd=9000
    mkdir -p "$work/home/cars"
    printf ' 1 \r\nFord\r\nTaurus\r\n1990\r\n' >"$work/home/cars/KELVORAN.CFG"
    for i in $(seq 17); do
        printf 'Item %d\r\n 7500 \r\n01-02-1990\r\n %d \r\nGarage\r\n 0 \r\n' "$i" $((i % 2 ? odd : 9000))
    done >"$work/home/cars/FORDTAUR.90"
}

# Runs an example as cron would, with the data directory of either way of
# giving it; prints the mails it sent, each after a line "--".
run_example() {
    rm -f "$work/mail"/*
    env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/home" MAILBOX="$work/mail" \
        KELVORAN_DATA_DIR="$work/home/cars" /bin/sh -c "$1"
    for mail in "$work/mail"/*; do
        [ -f "$mail" ] && { echo "--"; cat "$mail"; }
    done
}

for example in readme manual; do
    line=${!example}
    lay_out none
    check "$example: nothing overdue, no mail" "$(run_example "$line")" ""

    lay_out overdue
    list=$(cd "$work/home/cars" && "$program" due --within 500)
    check "$example: the list is due's own (status 1)" "$?" 1
    subject="-s Car maintenance me@example.org"
    [ "$example" = manual ] && subject="-s Car maintenance me"
    check "$example: an item overdue, the list mailed" "$(run_example "$line")" "--
$subject
$list"
    check "$example: the same list the next day, no mail" "$(run_example "$line")" ""

    rm "$work/home/cars/NOTIFY.STATE"  # nothing delivered yet
    touch "$work/refuse"
    subject="-s kelvoran notify failed me@example.org"
    [ "$example" = manual ] && subject="-s kelvoran notify failed me"
    check "$example: the list's mail refused, the error mailed" "$(run_example "$line")" "--
$subject
mail: refused
kelvoran: the command 'mail' exited with status 1; the list is delivered again next time"
    rm "$work/refuse"
    check "$example: the refused list mailed the next day" "$(run_example "$line" | sed -n 2p)" "${subject/kelvoran notify failed/Car maintenance}"

    rm "$work/home/cars/FORDTAUR.90"
    subject="-s kelvoran notify failed me@example.org"
    [ "$example" = manual ] && subject="-s kelvoran notify failed me"
    check "$example: due fails, the error mailed" "$(run_example "$line")" "--
$subject
kelvoran: $work/home/cars/FORDTAUR.90: not found"
    rm -rf "$work/home"
done

if [ "$failures" -eq 0 ]; then
    echo "cron examples: all checks passed"
    exit 0
fi
echo "cron examples: $failures check(s) failed"
exit 1
