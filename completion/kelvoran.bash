# Bash completion of kelvoran: the commands, each command's options, the report
# kinds, directories after --data-dir, and after --car the numbers of the cars
# the data directory lists. The program says what to offer (kelvoran
# __complete, see src/program/completion.hpp) from the tables it parses its
# arguments by, so that a new command or option completes with no change here;
# it reads the cars as its commands do.

_kelvoran() {
    local program=$1
    # Bash makes "=" a word of its own (--car=2 is "--car" "=" "2"): the program
    # gets an option and its value as one word again, and the candidates lose
    # what comes before the "=" again, since bash replaces only what follows it.
    local words=() index=0 split=0 joining=0 i word
    for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == "=" && ${#words[@]} -gt 0 && ${words[-1]} == --* && ${words[-1]} != *=* ]]; then
            words[-1]+=$word
            joining=1
        elif ((joining)); then
            words[-1]+=$word
            joining=0
        else
            words+=("$word")
            joining=0
        fi
        if ((i == COMP_CWORD)); then
            index=$((${#words[@]} - 1))
            [[ ${words[index]} == --*=* && $word != --*=* ]] && split=1
        fi
    done
    ((COMP_CWORD < ${#COMP_WORDS[@]})) || { words+=(""); index=$((${#words[@]} - 1)); }

    local answer lines=()
    answer=$("$program" __complete "$index" "${words[@]}" 2>/dev/null) || return 0
    mapfile -t lines <<<"$answer"
    COMPREPLY=()
    case ${lines[0]} in
    words)
        COMPREPLY=("${lines[@]:1}")
        ((split)) && COMPREPLY=("${COMPREPLY[@]#*=}")
        ;;
    directories)
        local lead=${lines[1]-} path=${lines[2]-}
        # Quoted as file names, with a slash after each.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -d -- "$path")
        ((split)) || COMPREPLY=("${COMPREPLY[@]/#/$lead}")
        ;;
    esac
    return 0
}
complete -F _kelvoran kelvoran
