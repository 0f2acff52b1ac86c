#!/usr/bin/env bash
# The bash completion, sourced in bash with COMP_WORDS and COMP_CWORD set as
# bash sets them (an "=" a word of its own): the commands, each command's
# options as its help lists them, the report kinds, directories after
# --data-dir, and the numbers of the cars the data directory lists after --car.
# Usage: completion_test.sh <kelvoran> <source directory>
set -uo pipefail
program=$(realpath "$1")
script=$(realpath "$2/completion/kelvoran.bash")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$3', got '$2')"; fi; }

# The program as the shell finds it, and a home (the current directory) with
# two directories, one holding three cars; the home itself holds no data.
mkdir -p "$work/bin" "$work/home/cars" "$work/home/more cars" "$work/damaged"
ln -s "$program" "$work/bin/kelvoran"
printf ' 3 \r\nFORD\r\nTAURUS\r\n1990\r\nVW\r\nGOLF\r\n1985\r\nSAAB\r\n900\r\n1979\r\n' >"$work/home/cars/KELVORAN.CFG"
printf ' 3 \r\nFORD\r\n' >"$work/damaged/KELVORAN.CFG"
cd "$work/home" || exit 1
export HOME=$work/home PATH=$work/bin:$PATH
unset KELVORAN_DATA_DIR

# COMPREPLY in order, each candidate followed by "|", for the words kelvoran
# WORD...; the one completed is the last, or the one given by COMPLETED.
complete_words() {
    bash -c 'source "$1" || exit 1
             shift
             COMP_WORDS=(kelvoran "$@")
             COMP_CWORD=${COMPLETED:-$#}
             _kelvoran kelvoran "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
             printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "$@" | grep -v '^$' | sort | tr '\n' '|'
}

check "the function is the completion of kelvoran" "$(bash -c 'source "$1"; complete -p kelvoran' _ "$script")" \
    "complete -F _kelvoran kelvoran"

# The commands as the help lists them: @commands below. A command added to the
# program's table is in both, with no change to the script.
help_commands=$(kelvoran --help | sed -n '/^Commands and their options:/,/^$/s/^  \([a-z][a-z-]*\).*/\1/p')
[ -n "$help_commands" ] || fail "the help lists no command"
sorted_commands=$(sort <<<"$help_commands" | tr '\n' '|')

# The words after kelvoran as bash splits them (blanks between them, '' for an
# empty one, an "=" a word of its own), the last one completed or the one
# marked ^; then what must be offered, in order.
cases=(
    "the commands, as the help lists them|''|@commands"
    "a command begun|rep|report|"
    "the program's options|--|--data-dir|--help|--version|"
    "an option begun|--v|--version|"
    "a short option alone|-d|-d|"
    "a command after the program's options|-d ~/cars ''|@commands"
    "a command after --|-- h|history|"
    "the report kinds|report ''|all|configuration|extended|overdue|"
    "a report kind begun|report --car 2 c|configuration|"
    "no second kind|report all ''|"
    "nothing after an unknown command|reports --|"
    "an operand after -- is no option|report -- --c|"
    "the cars of the data directory|-d ~/cars report --car ''|1|2|3|"
    "the cars, the data directory after them|export --car ''^ --data-dir ~/cars|1|2|3|"
    "a car begun after --car=|--data-dir = ~/cars history --car = 2|2|"
    "the cars after --car=|-d ~/cars due --car =|1|2|3|"
    "the cars, --data-dir and --car abbreviated|--da = ~/cars report --ca ''|1|2|3|"
    "no cars where the data directory has none|report --car ''|"
    "no cars in a damaged directory file|-d $work/damaged report --car ''|"
    "no cars in a directory that is missing|-d $work/none report --car ''|"
    "no value for --mileage|report --mileage ''|"
    "directories as the value of -d|-d ''|cars|more cars|"
    "directories after --data-dir|--data-dir ~/|~/cars|~/more cars|"
    "directories after --data-dir=|--data-dir = ~/m|~/more cars|"
    "directories after -d joined|-d~/c|-d~/cars|"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    line=${entry#*|}
    expected=${line#*|}
    expected=${expected/@commands/$sorted_commands}
    line=${line%%|*}
    words=()
    completed=
    for word in $line; do
        [[ $word == *^ ]] && { word=${word%^}; completed=$((${#words[@]} + 1)); }
        [ "$word" = "''" ] && word=""
        words+=("$word")
    done
    check "$name" "$(COMPLETED=$completed complete_words "${words[@]}")" "$expected"
done

# The data directory from the environment, where no -d is given.
check "the cars of KELVORAN_DATA_DIR" "$(KELVORAN_DATA_DIR=$work/home/cars complete_words report --car "")" "1|2|3|"
check "-d over KELVORAN_DATA_DIR" "$(KELVORAN_DATA_DIR=$work/damaged complete_words -d ~/cars report --car "")" "1|2|3|"

# Every option the help lists for a command completes, from the program alone.
for command in $help_commands; do
    help_options=$(kelvoran "$command" --help | sed -n 's/^ *\(-[a-zA-Z], \)\{0,1\}\(--[a-z-]*\).*/\2/p' | sort | tr '\n' '|')
    check "the options of $command are those of its help" "$(complete_words "$command" --)" "$help_options"
done

# The request itself says nothing on standard error and changes no file.
before=$(ls -lAR --time-style=full-iso "$work")
check "a request for the cars of a damaged directory file" \
    "$(kelvoran __complete 4 -d "$work/damaged" report --car '' 2>&1)" "words"
check "no file changed" "$(ls -lAR --time-style=full-iso "$work")" "$before"

[ "$failures" -eq 0 ] || { echo "completion: $failures check(s) failed"; exit 1; }
echo "completion: all checks passed"
