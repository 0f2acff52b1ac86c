#!/usr/bin/env bash
# The Debian package that cpack builds from the build tree, checked as dpkg,
# lintian and hardening-check see it. One step per ctest test:
#   package_test.sh build <build directory>
#       builds the package into <build directory>/package-test (the fixture of
#       the others), or says why it cannot;
#   package_test.sh contents <build directory> <source directory>
#       its files and their modes, its fields, a dependency for every shared
#       library the binary needs, a shared, hardened and stripped binary that
#       runs from an extracted tree, the licence, the copyright file, the
#       changelog, the README and its pictures, the manual page, the bash
#       completion and the systemd user units;
#   package_test.sh lintian <build directory>
#       no error and no warning from lintian --pedantic;
#   package_test.sh hardening <build directory>
#       hardening-check passes on the binary.
set -uo pipefail
step=$1
build=$(realpath "$2")
out=$build/package-test
failures=0
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$3', got '$2')"; fi; }
finish() {
    [ "$failures" -eq 0 ] || { echo "package $step: $failures check(s) failed"; exit 1; }
    echo "package $step: all checks passed"
    exit 0
}
skip() { echo "SKIP: $1"; exit 77; }

if [ "$step" = build ]; then
    rm -rf "$out"
    mkdir -p "$out"
    for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed" >"$out/why-not"; skip "$tool is not installed"; }
    done
    # The package's own build beside the build tree; not all of the machine.
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
    if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
        cat "$out/cpack.log"
        echo "FAIL: cpack -G DEB"
        exit 1
    fi
    grep -- '- with ' "$out/cpack.log"
    packages=("$out"/*.deb)
    check "one package" "${#packages[@]}" 1
    finish
fi

packages=("$out"/*.deb)
if [ ! -f "${packages[0]}" ]; then
    [ -f "$out/why-not" ] && skip "no package: $(cat "$out/why-not")"
    echo "FAIL: no package in $out (the test debian_package_build makes it)"
    exit 1
fi
deb=${packages[0]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/tree"
binary=$work/tree/usr/bin/kelvoran

if [ "$step" = lintian ]; then
    command -v lintian >/dev/null || skip "lintian is not installed"
    tags=$(lintian --pedantic --info --color never --fail-on none "$deb" 2>"$work/lintian.err")
    [ -n "$tags" ] && echo "$tags"
    bad=$(grep -E '^[EW]: ' <<<"$tags")
    check "lintian --pedantic: no error and no warning" "$bad" ""
    grep -qvE '^$|running with root privileges' "$work/lintian.err" && cat "$work/lintian.err"
    finish
fi

if [ "$step" = hardening ]; then
    command -v hardening-check >/dev/null || skip "hardening-check (devscripts) is not installed"
    report=$(hardening-check "$binary")
    status=$?
    echo "$report"
    if [ "$status" -ne 0 ] && [ "$(grep -c 'no, \|not found' <<<"$report")" = 1 ] &&
        grep -q 'Control flow integrity: no' <<<"$report"; then
        # The mark of control-flow protection is on the program only when every
        # object linked into it has it, the C library's start files too; a
        # C library built without it (Debian 12's) leaves it off every program.
        compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
        start=$("${compiler:-c++}" -print-file-name=Scrt1.o)
        if ! readelf -n "$start" 2>/dev/null | grep -q 'x86 feature:.*IBT'; then
            echo "note: $start has no control-flow protection mark, so no program linked here has it;"
            echo "      the rest is checked with hardening-check --nocfprotection"
            hardening-check --nocfprotection "$binary" >/dev/null
            status=$?
        fi
    fi
    check "hardening-check passes" "$status" 0
    finish
fi

[ "$step" = contents ] || { echo "unknown step '$step'"; exit 2; }
source=$(realpath "$3")
version=$(sed -n 's/^project(kelvoran VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
architecture=$(dpkg --print-architecture)
check "file name" "$(basename "$deb")" "kelvoran_${version}_${architecture}.deb"

field() { dpkg-deb --field "$deb" "$1"; }
check "Package" "$(field Package)" kelvoran
check "Version" "$(field Version)" "$version"
check "Architecture" "$(field Architecture)" "$architecture"
check "Section" "$(field Section)" utils
[ -n "$(field Maintainer)" ] && pass "Maintainer" || fail "Maintainer is empty"
homepage=$(field Homepage)
[[ $homepage == https://* ]] && pass "Homepage" || fail "Homepage is '$homepage'"
description=$(field Description)
check "Description's synopsis" "$(head -n 1 <<<"$description")" "maintenance schedule of up to ten cars, in the terminal"
[ "$(wc -l <<<"$description")" -gt 3 ] && pass "a long description" || fail "no long description: $description"

# Each file with its mode and owner; nothing else in the package.
pictures=()
for picture in "$source"/doc/pictures/*.svg; do
    pictures+=("-rw-r--r-- root/root ./usr/share/doc/kelvoran/pictures/$(basename "$picture")")
done
listing=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)
expected=$(printf '%s\n' \
    "-rw-r--r-- root/root ./usr/share/bash-completion/completions/kelvoran" \
    "-rw-r--r-- root/root ./usr/share/doc/kelvoran/README.md.gz" \
    "-rw-r--r-- root/root ./usr/share/doc/kelvoran/changelog.gz" \
    "-rw-r--r-- root/root ./usr/share/doc/kelvoran/copyright" \
    "-rw-r--r-- root/root ./usr/lib/systemd/user/kelvoran-notify.service" \
    "-rw-r--r-- root/root ./usr/lib/systemd/user/kelvoran-notify.timer" \
    "-rw-r--r-- root/root ./usr/share/man/man1/kelvoran.1.gz" \
    "-rwxr-xr-x root/root ./usr/bin/kelvoran" \
    "${pictures[@]}" | sort)
check "files, modes and owners" "$listing" "$expected"

check "the reminder's service runs the packaged program" \
    "$(grep '^ExecStart=' "$work/tree/usr/lib/systemd/user/kelvoran-notify.service")" "ExecStart=/usr/bin/kelvoran notify \$KELVORAN_NOTIFY_ARGS"
cmp -s "$source/dist/systemd/kelvoran-notify.timer" "$work/tree/usr/lib/systemd/user/kelvoran-notify.timer" &&
    pass "the unit kelvoran-notify.timer" || fail "the unit kelvoran-notify.timer differs from the source's"
# The binary: stripped as Debian strips, linked against the system's shared
# libraries, and built with the hardening flags (as readelf sees them, with
# or without devscripts' hardening-check).
sections=$(readelf -S -W "$binary")
grep -qE ' \.symtab| \.debug_| \.comment' <<<"$sections" && fail "the binary is not stripped" || pass "the binary is stripped"
dynamic=$(readelf -d -W "$binary")
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic")
for library in 'libc\.so' 'libstdc++\.so' 'lib\(ncursesw\|tinfo\)\.so'; do
    grep -q "^$library" <<<"$needed" && pass "linked shared: $library" ||
        fail "the binary does not need $library (needed: $(tr '\n' ' ' <<<"$needed"))"
done
headers=$(readelf -h -l -W "$binary")
grep -q 'Type:.*DYN' <<<"$headers" && grep -q 'INTERP' <<<"$headers" && pass "a position-independent executable" ||
    fail "not a position-independent executable"
grep -q 'GNU_RELRO' <<<"$headers" && pass "read-only relocations" || fail "no GNU_RELRO segment"
grep -qE 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" && pass "immediate binding" || fail "no BIND_NOW"
symbols=$(readelf --dyn-syms -W "$binary")
grep -q '__stack_chk_fail' <<<"$symbols" && pass "the stack protector" || fail "no __stack_chk_fail: no stack protector"
grep -qE '__[a-z]+_chk@' <<<"$symbols" && pass "fortified functions" || fail "no fortified function: no _FORTIFY_SOURCE"

# Every shared library the binary needs is the package of a dependency.
depends=$(field Depends)
for library in $needed; do
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib {print $NF; exit}')
    owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
    case ", $depends," in
        *", $owner "* | *", $owner,"*) pass "depends on $owner for $library" ;;
        *) fail "no dependency for $library (of package '$owner') in '$depends'" ;;
    esac
done

# The licence: in --version, and as the copyright file.
version_text=$("$binary" --version)
check "the version's first line" "$(head -n 1 <<<"$version_text")" "kelvoran $version"
check "the version's licence and warranty" "$(tail -n +2 <<<"$version_text")" "$(printf '%s\n' \
    "Copyright (C) 2026 The KELVORAN authors." \
    "License MIT: <https://opensource.org/licenses/MIT>." \
    "This is free software: you are free to change and redistribute it." \
    "There is NO WARRANTY, to the extent permitted by law.")"
help=$("$binary" --help)
check "the help's first line" "$(head -n 1 <<<"$help")" "Usage: kelvoran [OPTION]..."
check "the help ends with where to report bugs" "$(tail -n 1 <<<"$help")" "Report bugs at <${homepage}issues>."
copyright=$work/tree/usr/share/doc/kelvoran/copyright
cmp -s "$copyright" "$source/debian/copyright" && pass "the copyright file is debian/copyright" ||
    fail "the copyright file differs from debian/copyright"
check "the copyright file's format" "$(head -n 1 "$copyright")" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
check "the copyright file's Source" "$(sed -n 's/^Source: //p' "$copyright")" "$homepage"
grep -q '^Copyright: [0-9]* The KELVORAN authors$' "$copyright" && pass "the copyright holder" ||
    fail "no 'Copyright: YEAR The KELVORAN authors' in the copyright file"
grep -q '^Copyright (c) [0-9]* The KELVORAN authors$' "$source/LICENSE" && pass "LICENSE names the holder" ||
    fail "LICENSE has no copyright line of The KELVORAN authors"
# The licence's text in the copyright file is LICENSE's, word for word.
licence=$(awk 'previous == "" && $0 == "License: Expat" {on = 1; next} on {print} {previous = $0}' "$copyright" |
    sed 's/^ //; s/^\.$//')
check "the copyright file's licence is LICENSE's" "$licence" "$(tail -n +5 "$source/LICENSE")"

# The changelog: CHANGELOG.md as a Debian changelog, one entry per release,
# the newest the package's version.
changelog=$work/tree/usr/share/doc/kelvoran/changelog.gz
parsed=$(zcat "$changelog" | dpkg-parsechangelog -l- 2>&1)
check "the changelog's version" "$(sed -n 's/^Version: //p' <<<"$parsed")" "$version"
check "the changelog's maintainer" "$(sed -n 's/^Maintainer: //p' <<<"$parsed")" "$(field Maintainer)"
releases=$(grep -c '^## ' "$source/CHANGELOG.md")
check "an entry per release of CHANGELOG.md" "$(zcat "$changelog" | grep -c '^kelvoran (')" "$releases"
first_item=$(sed -n 's/^- //p' "$source/CHANGELOG.md" | head -n 1)
zcat "$changelog" | grep -qF "  * $first_item" && pass "the changelog's items are CHANGELOG.md's" ||
    fail "the changelog has no item '$first_item'"

# The README, compressed, its pictures and the copyright file where its
# references point.
readme=$work/tree/usr/share/doc/kelvoran/README.md.gz
check "the README, compressed" "$(zcat "$readme")" \
    "$(sed 's|](doc/pictures/|](pictures/|g; s|](LICENSE)|](copyright)|g' "$source/README.md")"
references=$(zcat "$readme" | grep -oE '\]\((pictures/[^)]*|copyright)\)' | sed 's/^](//; s/)$//')
grep -q pictures/ <<<"$references" || fail "the README refers to no picture"
for reference in $references; do
    [ -f "$work/tree/usr/share/doc/kelvoran/$reference" ] && pass "the README's $reference" ||
        fail "no $reference beside the README"
done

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

# The bash completion, as the sources hold it, completing with the packaged program.
completion=$work/tree/usr/share/bash-completion/completions/kelvoran
cmp -s "$completion" "$source/completion/kelvoran.bash" && pass "the bash completion" ||
    fail "the bash completion differs from completion/kelvoran.bash"
check "a completion by the packaged program" \
    "$(bash -c 'source "$1"; COMP_WORDS=(kelvoran rep); COMP_CWORD=1; _kelvoran "$2" rep kelvoran; echo "${COMPREPLY[*]}"' _ "$completion" "$binary")" \
    "report"
finish
