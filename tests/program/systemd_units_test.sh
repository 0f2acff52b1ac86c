#!/usr/bin/env bash
# The systemd user units of the daily reminder, installed into a temporary
# prefix as `cmake --install` puts them: in lib/systemd/user, the service
# naming the installed program, both clean under `systemd-analyze verify`
# (which also checks that the program and the manual page they name exist).
# Usage: systemd_units_test.sh <build directory>
set -euo pipefail
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is not installed (apt-get install systemd)"; exit 77; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
units="$prefix/lib/systemd/user"
service="$units/kelvoran-notify.service"
timer="$units/kelvoran-notify.timer"
test -f "$service" && test -f "$timer"
grep -qxF "ExecStart=$prefix/bin/kelvoran notify \$KELVORAN_NOTIFY_ARGS" "$service" ||
    { echo "the service does not run the installed program: $(grep ExecStart "$service")"; exit 1; }
for line in Type=oneshot "Environment=KELVORAN_DATA_DIR=%h/cars" "EnvironmentFile=-%h/.config/kelvoran/notify.env"; do
    grep -qxF "$line" "$service" || { echo "the service lacks $line"; exit 1; }
done
for line in OnCalendar=daily Persistent=true RandomizedDelaySec=1h WantedBy=timers.target; do
    grep -qxF "$line" "$timer" || { echo "the timer lacks $line"; exit 1; }
done
# Documentation=man:kelvoran(1) is looked up where this install put the page.
said=$(MANPATH="$prefix/share/man" systemd-analyze verify "$service" "$timer" 2>&1) ||
    { echo "systemd-analyze verify fails: $said"; exit 1; }
[ -z "$said" ] || { echo "systemd-analyze verify warns: $said"; exit 1; }
echo "the units verify clean in $units"
