#!/usr/bin/env bash
# Installs the build into a temporary prefix as the README does (stripped): the
# program runs from there, its manual page renders without warnings, the
# documentation, the licence and the bash completion are where they belong,
# and the README's uninstall by the install manifest leaves no file behind.
# The build tree's own install manifest (of an install to /usr/local, say) is
# kept as it was.
# Usage: install_test.sh <build directory>
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
manifest=$build/install_manifest.txt
kept=$(mktemp)
had_manifest=0
if [ -f "$manifest" ]; then cp -p "$manifest" "$kept"; had_manifest=1; fi
restore() {
    if [ "$had_manifest" = 1 ]; then cp -p "$kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$prefix" "$kept"
}
trap restore EXIT
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
"$prefix/bin/kelvoran" --version | grep -q '^kelvoran [0-9]'
if readelf -S "$prefix/bin/kelvoran" 2>/dev/null | grep -qE '\.symtab|\.debug_|\.comment'; then
    echo "the installed binary is not stripped"
    exit 1
fi
for file in share/doc/kelvoran/README.md.gz share/doc/kelvoran/changelog.gz share/doc/kelvoran/copyright \
    share/doc/kelvoran/pictures/status.svg share/bash-completion/completions/kelvoran; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
page=$(ls "$prefix"/share/man/man1/kelvoran.1*)
if command -v man >/dev/null; then
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "manual page warnings: $warnings"; exit 1; }
else
    echo "note: man is not installed, the manual page was not rendered"
fi
installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
[ "$(grep -c "" "$manifest")" = "$(cd "$prefix" && find . -type f | wc -l)" ] ||
    { echo "the install manifest does not list every file installed"; exit 1; }

# The README's uninstall.
xargs -d '\n' rm -f -- <"$manifest"
left=$(cd "$prefix" && find . -type f)
[ -z "$left" ] || { echo "left after the uninstall: $left"; exit 1; }
echo "installed and ran from $prefix, uninstalled again: $installed"
