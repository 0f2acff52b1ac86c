# Shared by the tests that drive built programs in a real terminal: a private
# tmux server in a fresh work directory, checks that count failures, and waits
# that poll the pane instead of sleeping blindly.
#
# Source it, then call `tmux_setup <name>`; $work is the work directory, and
# `tmux_finish <what>` ends the script with the count of failures.

export LC_ALL=C.UTF-8
unset TMUX
# The programs run in the test's own directories, never in the user's data.
unset KELVORAN_DATA_DIR

tmux_setup() {
    # 77: skipped, for CTest, where there is no tmux to drive.
    command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
    work=$(mktemp -d)
    export TMUX_TMPDIR=$work
    tmux_socket="kelvoran-$1-$$"
    local terminal_type=tmux-256color
    infocmp "$terminal_type" >/dev/null 2>&1 || terminal_type=screen
    printf 'set -g default-terminal %s\nset -g escape-time 0\nset -g status off\n' "$terminal_type" >"$work/tmux.conf"
    trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
    failures=0
}

tm() { tmux -u -L "$tmux_socket" -f "$work/tmux.conf" "$@"; }

# A session that stays, so that the server does not go away when a script kills
# its last session and then starts the next one (which could meet the server
# while it exits). It starts the server: export what the sessions need first.
keep_server() { tm new-session -d -s keeper "sleep 86400"; }

pass() { echo "PASS: $1"; }
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1 (expected '$3', got '$2')"; fi; }

# A data directory of one car, FORD TAURUS 1990, whose 17 items were all
# serviced at 20000 on 03-14-1990.
lay_out_one_car() {
    mkdir -p "$1"
    printf ' 1 \r\nFord\r\nTaurus\r\n1990\r\n' >"$1/KELVORAN.CFG"
    for i in $(seq 1 17); do
        printf 'Item %s\r\n 15000 \r\n03-14-1990\r\n 20000 \r\nMain St Garage\r\n 12.5 \r\n' "$i"
    done >"$1/FORDTAUR.90"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

screen_text() { tm capture-pane -p -t "$1"; }
# Row n (1-based) of the pane, with its colours as escape sequences.
screen_row_sgr() { tm capture-pane -p -e -t "$1" -S $(($2 - 1)) -E $(($2 - 1)); }
pane() { tm display -p -t "$1" "$2"; }

# Waits until the pane shows the fixed text (rows joined by blanks); false after
# the deadline.
wait_for_text() {
    local session=$1 text=$2 seconds=${3:-10}
    local deadline=$(($(now_ms) + seconds * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        screen_text "$session" | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$text" && return 0
        sleep 0.02
    done
    return 1
}

# Waits until one row of the pane holds the text exactly as written.
wait_for_row_text() {
    local session=$1 text=$2 seconds=${3:-15}
    local deadline=$(($(now_ms) + seconds * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        screen_text "$session" | grep -qF -- "$text" && return 0
        sleep 0.02
    done
    return 1
}

# A check that the pane comes to show the text; shows the pane when it does not.
expect_row() {
    local session=$1 what=$2 text=$3
    if wait_for_row_text "$session" "$text"; then pass "$what"; else fail "$what: '$text' not on the screen"; screen_text "$session"; fi
}

wait_for_format() {
    local session=$1 format=$2 value=$3 seconds=${4:-10}
    local deadline=$(($(now_ms) + seconds * 1000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        [ "$(pane "$session" "$format")" = "$value" ] && return 0
        sleep 0.02
    done
    return 1
}

# Runs a binary under a shell that stays, so that what the binary leaves in the
# terminal can be seen after it has ended: its exit status follows on a line.
start_in_shell() {
    local session=$1 width=$2 height=$3 binary=$4 directory=${5:-$work}
    tm new-session -d -s "$session" -x "$width" -y "$height" -c "$directory" \
        "sh -c '\"\$0\"; echo \"ended with status \$?\"; exec sleep 3600' '$binary'"
}

# As start_in_shell, with the terminal's modes written down before the binary
# starts and after it has ended (for check_modes_given_back), no core left
# where it dies of a fault, and a shell command run first (a limit) where given.
start_keeping_modes() {
    local session=$1 width=$2 height=$3 binary=$4 directory=${5:-$work} first=${6:-:}
    rm -f "$work/$session.modes-before" "$work/$session.modes-after"
    tm new-session -d -s "$session" -x "$width" -y "$height" -c "$directory" \
        "sh -c 'ulimit -c 0; $first; stty -g >\"\$1.modes-before\"; \"\$0\"; s=\$?; stty -g >\"\$1.modes-after\"; echo \"ended with status \$s\"; exec sleep 3600' '$binary' '$work/$session'"
}

# After the end of a binary started by start_keeping_modes: the modes as before it.
check_modes_given_back() {
    local session=$1 what=$2
    check "$what: terminal modes given back" "$(cat "$work/$session.modes-after" 2>/dev/null)" \
        "$(cat "$work/$session.modes-before" 2>/dev/null)"
}

# Types the way from the welcome screen to the status screen of the first car
# in the directory, with mileage typed at the mileage entry ("" keeps the last
# reading). Each screen on the way must show; the first that does not is a
# failure named after what (the session by default), with the pane, and the
# way ends there with status 1.
to_status_screen() {
    local session=$1 mileage=$2 what=${3:-$1} screen shown keys
    while IFS='|' read -r screen shown keys; do
        if ! wait_for_row_text "$session" "$shown" 20; then
            fail "$what: the $screen did not show"
            screen_text "$session"
            return 1
        fi
        # shellcheck disable=SC2086 # the keys are words for send-keys
        [ -z "$keys" ] || tm send-keys -t "$session" $keys
    done <<EOF
welcome screen|<<< Press any key to continue >>>|Space
directory|Directory of Vehicles|Enter
mileage entry|Current Mileage is:|$mileage Enter
status screen|{F1}=HELP  {F3}=CONFIGURE|
EOF
}

# Starts a binary as start_in_shell does, at 80x25, and takes it to the status
# screen (to_status_screen).
start_on_status_screen() {
    local session=$1 binary=$2 directory=$3 mileage=$4 what=${5:-$1}
    start_in_shell "$session" 80 25 "$binary" "$directory"
    to_status_screen "$session" "$mileage" "$what"
}

# The binary run by the shell of the session's pane.
child_pid() {
    local shell_pid stat pid comm state ppid rest
    shell_pid=$(pane "$1" '#{pane_pid}')
    for stat in /proc/[0-9]*/stat; do
        read -r pid comm state ppid rest 2>/dev/null <"$stat" || continue
        [ "$ppid" = "$shell_pid" ] && echo "$pid" && return 0
    done
    return 1
}

# Waits for the binary to end; prints its exit status.
wait_for_end() {
    wait_for_text "$1" "ended with status" 15 || return 1
    screen_text "$1" | sed -n 's/.*ended with status \([0-9]*\).*/\1/p' | head -n 1
}

# After the end: the terminal as the binary left it, and its status.
check_given_back() {
    local session=$1 what=$2 expected_status=$3 status
    if ! status=$(wait_for_end "$session"); then
        fail "$what: ends"
        return
    fi
    check "$what: exit status" "$status" "$expected_status"
    check "$what: alternate screen off, cursor visible" "$(pane "$session" '#{alternate_on} #{cursor_flag}')" "0 1"
}

tmux_finish() {
    if [ "$failures" -eq 0 ]; then
        echo "$1: all checks passed"
        exit 0
    fi
    echo "$1: $failures check(s) failed"
    exit 1
}

# How the text on row n (1-based) of the pane is drawn, from the escape
# sequences before its first occurrence: "<fg>/<bg>/<flags>", colours as
# terminal numbers 0-15 or d for the default, flags b(old) u(nderline)
# r(everse) k (blink), or - for none.
look_of() {
    local line prefix fg=d bg=d bold= under= rev= blink= params p i
    line=$(tm capture-pane -p -e -t "$1" -S $(($2 - 1)) -E $(($2 - 1)))
    case $line in *"$3"*) ;; *) echo "absent"; return ;; esac
    prefix=${line%%"$3"*}
    local -a list
    while [[ $prefix =~ $'\e'\[([0-9\;:]*)m(.*) ]]; do
        params=${BASH_REMATCH[1]}
        prefix=${BASH_REMATCH[2]}
        IFS=';' read -r -a list <<<"${params:-0}"
        i=0
        while [ $i -lt ${#list[@]} ]; do
            p=${list[$i]:-0}
            case $p in
                0) fg=d bg=d bold= under= rev= blink= ;;
                1) bold=b ;;
                4) under=u ;;
                5) blink=k ;;
                7) rev=r ;;
                22) bold= ;;
                24) under= ;;
                25) blink= ;;
                27) rev= ;;
                3[0-7]) fg=$((p - 30)) ;;
                39) fg=d ;;
                4[0-7]) bg=$((p - 40)) ;;
                49) bg=d ;;
                9[0-7]) fg=$((p - 90 + 8)) ;;
                10[0-7]) bg=$((p - 100 + 8)) ;;
                38) fg=${list[$((i + 2))]:-d}; i=$((i + 2)) ;;
                48) bg=${list[$((i + 2))]:-d}; i=$((i + 2)) ;;
            esac
            i=$((i + 1))
        done
    done
    local flags=$bold$under$rev$blink
    echo "$fg/$bg/${flags:--}"
}

# The state once what was sent has been drawn: the script's own
# terminal_state, the same twice in a row.
settled_state() {
    local state previous=""
    state=$(terminal_state)
    while [ "$state" != "$previous" ]; do
        previous=$state
        sleep 0.2
        state=$(terminal_state)
    done
    echo "$state"
}
