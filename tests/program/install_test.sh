#!/usr/bin/env bash
# Installs the build into a temporary prefix as the README does (stripped): the
# program runs from there, and its manual page renders without warnings.
# Usage: install_test.sh <build directory>
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" --strip >/dev/null
"$prefix/bin/kelvoran" --version | grep -q '^kelvoran [0-9]'
if readelf -S "$prefix/bin/kelvoran" 2>/dev/null | grep -qE '\.symtab|\.debug_'; then
    echo "the installed binary is not stripped"
    exit 1
fi
test -f "$prefix/share/doc/kelvoran/README.md"
page=$(ls "$prefix"/share/man/man1/kelvoran.1*)
if command -v man >/dev/null; then
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }
else
    echo "note: man is not installed, the manual page was not rendered"
fi
echo "installed and ran from $prefix: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
