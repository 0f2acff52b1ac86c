#!/usr/bin/env bash
# Builds the Debian package from the build tree with cpack and checks it as
# dpkg sees it: its files and their modes, its fields, a dependency for every
# shared library the binary needs, a stripped binary that runs from an
# extracted tree, and a manual page that man renders without warnings.
# Usage: package_test.sh <build directory> <source directory>
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$3', got '$2')"; fi; }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
fi
packages=("$work"/out/*.deb)
check "one package" "${#packages[@]}" 1
deb=${packages[0]}
version=$(sed -n 's/^project(kelvoran VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
architecture=$(dpkg --print-architecture)
check "file name" "$(basename "$deb")" "kelvoran_${version}_${architecture}.deb"

field() { dpkg-deb --field "$deb" "$1"; }
check "Package" "$(field Package)" kelvoran
check "Version" "$(field Version)" "$version"
check "Architecture" "$(field Architecture)" "$architecture"
check "Section" "$(field Section)" utils
[ -n "$(field Maintainer)" ] && pass "Maintainer" || fail "Maintainer is empty"
description=$(field Description)
check "Description's synopsis" "$(head -n 1 <<<"$description")" "maintenance schedule of up to ten cars, in the terminal"
[ "$(wc -l <<<"$description")" -gt 3 ] && pass "a long description" || fail "no long description: $description"

# Each file with its mode and owner; nothing else in the package.
listing=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)
expected=$(printf '%s\n' \
    "-rw-r--r-- root/root ./usr/lib/systemd/user/kelvoran-notify.service" \
    "-rw-r--r-- root/root ./usr/lib/systemd/user/kelvoran-notify.timer" \
    "-rw-r--r-- root/root ./usr/share/doc/kelvoran/README.md" \
    "-rw-r--r-- root/root ./usr/share/man/man1/kelvoran.1.gz" \
    "-rwxr-xr-x root/root ./usr/bin/kelvoran" | sort)
check "files, modes and owners" "$listing" "$expected"

dpkg-deb -x "$deb" "$work/tree"
binary=$work/tree/usr/bin/kelvoran
check "the reminder's service runs the packaged program" \
    "$(grep '^ExecStart=' "$work/tree/usr/lib/systemd/user/kelvoran-notify.service")" "ExecStart=/usr/bin/kelvoran notify \$KELVORAN_NOTIFY_ARGS"
readelf -S "$binary" | grep -qE '\.symtab|\.debug_' && fail "the binary is not stripped" || pass "the binary is stripped"

# Every shared library the binary needs is the package of a dependency, and
# only a binary that needs none goes without.
depends=$(field Depends)
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in $needed; do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib {print $NF; exit}')
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
    case ", $depends," in
        *", $owner "* | *", $owner,"*) pass "depends on $owner for $library" ;;
        *) fail "no dependency for $library (of package '$owner') in '$depends'" ;;
    esac
done
if [ -n "$needed" ]; then
    [ -n "$depends" ] && pass "dependencies from the binary" || fail "no Depends field"
fi

check "the extracted binary's version" "$("$binary" --version)" "kelvoran $version"
help=$("$binary" --help)
check "the extracted binary's help" "$(head -n 1 <<<"$help")" "Usage: kelvoran [OPTION]..."

page=$work/tree/usr/share/man/man1/kelvoran.1.gz
if zcat "$page" | cmp -s - "$source/doc/kelvoran.1"; then pass "the manual page, compressed"; else fail "the manual page differs from doc/kelvoran.1"; fi
if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    check "man -l renders the page without warnings" "$warnings" ""
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q -- '--data-dir' && pass "the page as man shows it" ||
        fail "man -l shows no --data-dir"
else
    echo "note: man is not installed, the manual page was not rendered"
fi

[ "$failures" -eq 0 ] || { echo "package: $failures check(s) failed"; exit 1; }
echo "package: all checks passed ($(basename "$deb"))"
