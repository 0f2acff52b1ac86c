#!/usr/bin/env bash
# Runs the console driver (and the program) in a real terminal, tmux, and checks
# what the terminal backend does there: key texts, the Escape delay, glyphs,
# colours, the size message and resize (also a storm of them), input that is no
# key press (pastes, mouse reports, the terminal's answers), and the terminal
# given back on exit.
#
# Usage: run_tmux_tests.sh <console_driver> <kelvoran>
set -u

driver=$(realpath "$1")
program=$(realpath "$2")

source "$(dirname "$0")/../../support/tmux.sh"
tmux_setup terminal
keep_server
start_driver() { start_in_shell "$1" "${2:-80}" "${3:-25}" "$driver"; }

# The driver shows "key <count>: <codes>" for the last key.
key_count() { screen_text "$1" | sed -n 's/^ *key \([0-9]*\):.*/\1/p' | head -n 1; }

check_key() {
    local session=$1 name=$2 codes=$3
    shift 3
    local next=$(($(key_count "$session") + 1))
    tm send-keys -t "$session" "$@"
    if wait_for_text "$session" "key $next: $codes " 5; then
        pass "key $name gives $codes"
    else
        fail "key $name gives $codes (screen shows: $(screen_text "$session" | sed -n 17p | tr -s ' '))"
    fi
}

# The colours of the text on a row, from the escape sequences before it:
# "<foreground> <background> <blink>" in terminal colour numbers 0-15.
colours_before() {
    local line=$1 text=$2
    local prefix=${line%%"$text"*}
    local fg=-1 bg=-1 bold=0 blink=0 params p
    local -a list
    while [[ $prefix =~ $'\e'\[([0-9\;]*)m(.*) ]]; do
        params=${BASH_REMATCH[1]}
        prefix=${BASH_REMATCH[2]}
        IFS=';' read -r -a list <<<"${params:-0}"
        local i=0
        while [ $i -lt ${#list[@]} ]; do
            p=${list[$i]:-0}
            case $p in
                0) fg=-1 bg=-1 bold=0 blink=0 ;;
                1) bold=1 ;;
                22) bold=0 ;;
                5) blink=1 ;;
                25) blink=0 ;;
                3[0-7]) fg=$((p - 30)) ;;
                39) fg=-1 ;;
                4[0-7]) bg=$((p - 40)) ;;
                49) bg=-1 ;;
                9[0-7]) fg=$((p - 90 + 8)) ;;
                10[0-7]) bg=$((p - 100 + 8)) ;;
                38) fg=${list[$((i + 2))]:--1}; i=$((i + 2)) ;;
                48) bg=${list[$((i + 2))]:--1}; i=$((i + 2)) ;;
            esac
            i=$((i + 1))
        done
    done
    # Terminals of 8 colours show the bright ones as bold.
    if [ "$bold" = 1 ] && [ "$fg" -ge 0 ] && [ "$fg" -lt 8 ]; then fg=$((fg + 8)); fi
    echo "$fg $bg $blink"
}

# --- without a terminal -------------------------------------------------------

for binary in "$driver" "$program"; do
    name=$(basename "$binary")
    "$binary" </dev/null >/dev/null 2>"$work/stderr"
    status=$?
    if [ $status -ne 0 ] && grep -q "needs a terminal" "$work/stderr"; then
        pass "$name without a terminal says so and exits with status $status"
    else
        fail "$name without a terminal (status $status, said: $(cat "$work/stderr"))"
    fi
done

# --- keys, glyphs and colours -------------------------------------------------

start_driver main
if ! wait_for_text main "key 0:"; then
    fail "driver starts (screen: $(screen_text main | head -3))"
    exit 1
fi
pass "driver starts"
check "cursor hidden at start, alternate screen on" "$(pane main '#{alternate_on} #{cursor_flag}')" "1 0"

check_key main F1 "0 59" F1
check_key main F2 "0 60" F2
check_key main F3 "0 61" F3
check_key main F4 "0 62" F4
check_key main F5 "0 63" F5
check_key main F6 "0 64" F6
check_key main F7 "0 65" F7
check_key main F8 "0 66" F8
check_key main F9 "0 67" F9
check_key main F10 "0 68" F10
# Alt+digit, as tmux sends it (Escape and the digit at once), is the function key.
for digit in 1 2 3 4 5 6 7 8 9 0; do
    check_key main "Alt+$digit" "0 $((digit == 0 ? 68 : 58 + digit))" "M-$digit"
done
check_key main "CSI u Alt+1" "0 59" -l $'\e[49;3u'
check_key main Up "0 72" Up
check_key main Down "0 80" Down
check_key main Left "0 75" Left
check_key main Right "0 77" Right
check_key main Home "0 71" Home
check_key main End "0 79" End
check_key main PgUp "0 73" PPage
check_key main PgDn "0 81" NPage
check_key main Insert "0 82" IC
check_key main Delete "0 83" DC
check_key main Ctrl+Left "0 115" C-Left
check_key main Ctrl+Right "0 116" C-Right
check_key main Enter "13" Enter
check_key main Backspace "8" BSpace
check_key main Tab "9" Tab
check_key main Ctrl+C "3" C-c
check_key main Ctrl+Q "17" C-q
check_key main Ctrl+S "19" C-s
check_key main "typed é" "130" -l "é"
check_key main "typed ─" "196" -l "─"

# A lone Escape: the best of three tries, each timed from sending to showing.
best=999999
for _ in 1 2 3; do
    next=$(($(key_count main) + 1))
    started=$(now_ms)
    tm send-keys -t main Escape
    deadline=$((started + 3000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        screen_text main | grep -qE "key $next: 27( |\$)" && break
        sleep 0.005
    done
    elapsed=$(($(now_ms) - started))
    [ $elapsed -lt $best ] && best=$elapsed
done
if [ $best -lt 100 ]; then pass "lone Escape arrives in ${best} ms"; else fail "lone Escape took ${best} ms"; fi
# A digit typed after the delay is a key of its own, not Alt with the Escape.
check_key main "Escape" "27" Escape
check_key main "1 after the Escape" "49" 1

# Glyph of code c: row 3 + c / 32, column 6 + 2 * (c % 32).
glyphs=$(screen_text main)
for pair in "1 ☺" "24 ↑" "25 ↓" "127 ⌂" "174 «" "175 »" "186 ║" "196 ─" "219 █"; do
    code=${pair% *}
    want=${pair#* }
    line=$(sed -n "$((3 + code / 32))p" <<<"$glyphs")
    check "code $code shows as $want" "${line:$((5 + 2 * (code % 32))):1}" "$want"
done

# PC colours in terminal numbers: 15 -> 15, 4 (red) -> 1, 12 -> 9, 1 (blue) -> 4,
# background 15 -> 7 (white), 14 (yellow) -> 11.
row=12
for pair in "15 on 4|15 1 0" "12 on 0|9 0 0" "1 on 15|4 7 0" "30 on 1|11 4 1"; do
    sample="colours ${pair%|*}:"
    check "$sample shown as terminal colours (fg bg blink)" \
        "$(colours_before "$(screen_row_sgr main $row)" "$sample")" "${pair#*|}"
    row=$((row + 1))
done

# --- input that is no key press -----------------------------------------------

# Each is consumed whole: the z sent after it is the one key that arrives.
while IFS='|' read -r name bytes; do
    check_key main "$name, then z" "122" -l "$(printf "$bytes")z"
done <<'END'
X10 mouse report|\033[M !!
SGR mouse report|\033[<0;12;5M\033[<0;12;5m
urxvt mouse report|\033[32;12;5M
cursor position report|\033[12;40R
OSC answer|\033]11;rgb:0000/0000/0000\033\\
DCS answer|\033P1$r0m\033\\
key release|\033[97;1:3u
END
check_key main "CSI u Ctrl+C" "3" -l $'\e[99;5u'
check_key main "CSI u Escape, without the delay" "27" -l $'\e[27u'
check_key main "CSI u keypad Enter" "13" -l $'\e[57414u'
check_key main "modifyOtherKeys Ctrl+Q" "17" -l $'\e[27;5;113~'

# A bracketed paste types the printable text of its first line, nothing more.
before=$(key_count main)
tm set-buffer -- $'a\e[A\eOP\e\x7f\x03b\tc\r\nd\re\e'
tm paste-buffer -p -t main
if wait_for_text main "key $((before + 3)): 99 " 5; then
    check_key main "paste of a, b, c amid escapes, control bytes and more lines, then z" "122" z
else
    fail "paste types a, b, c (screen shows: $(screen_text main | sed -n 17p | tr -s ' '))"
fi
check_key main "Escape after a paste" "27" Escape
# Escape and a digit in a paste are no Alt: the digit is typed.
next=$(($(key_count main) + 1))
tm set-buffer -- $'\e1'
tm paste-buffer -p -t main
if wait_for_text main "key $next: 49 " 5; then
    pass "paste of Escape and 1 types 1"
else
    fail "paste of Escape and 1 types 1 (screen shows: $(screen_text main | sed -n 17p | tr -s ' '))"
fi

check_key main "v (cursor on)" "118" v
check "cursor shown on request" "$(pane main '#{cursor_flag}')" "1"

# --- normal end ---------------------------------------------------------------

tm send-keys -t main q
check_given_back main "normal end" 0
if screen_text main | grep -qF "console driver: ended after"; then
    pass "normal end: left message readable in the terminal"
else
    fail "normal end: left message readable in the terminal"
fi
# The shell's terminal would echo the paste marks had they been left on.
tm set-buffer pasted
tm paste-buffer -p -t main
if wait_for_row_text main "pasted" 2 && ! screen_text main | grep -qF "200~"; then
    pass "normal end: bracketed paste off"
else
    fail "normal end: bracketed paste off (screen: $(screen_text main | grep -v '^$' | tail -2 | tr '\n' ' '))"
fi

# --- ending by signals --------------------------------------------------------

for signal in TERM INT HUP; do
    session="sig$signal"
    start_driver "$session"
    if ! wait_for_text "$session" "key 0:"; then
        fail "SIG$signal: driver starts"
        continue
    fi
    kill -s "$signal" "$(child_pid "$session")"
    check_given_back "$session" "SIG$signal" $((128 + $(kill -l "$signal")))
done

# --- too small, then resized --------------------------------------------------

start_driver small 60 20
if wait_for_text small "KELVORAN needs a terminal of at least 80 columns and 25 rows (this one has 60 x 20)."; then
    pass "60x20: the size message shows"
else
    fail "60x20: the size message shows (screen: $(screen_text small | tr -s ' \n' ' '))"
fi
tm send-keys -t small x  # typed on a hidden screen: never acts
sleep 0.2
tm resize-window -t small -x 80 -y 25
if wait_for_text small "☺ ☻ ♥ ♦" && wait_for_text small "key 0: "; then
    pass "after resizing to 80x25 the driver draws normally, without the key typed while too small"
else
    fail "after resizing to 80x25 (screen: $(screen_text small | head -4 | tr -s ' \n' ' '))"
fi
check_key small "key typed once the screen shows" "121" y
tm kill-session -t small

# --- a storm of resizes -------------------------------------------------------

start_driver storm
wait_for_text storm "key 0:"
storm_pid=$(child_pid storm)
for round in $(seq 1 15); do
    for size in 60x20 100x40 20x3 80x24 79x25 1x1 200x60 80x25; do
        tm resize-window -t storm -x "${size%x*}" -y "${size#*x}"
        [ $((round % 3)) = 0 ] && tm send-keys -t storm x
    done
done
for _ in $(seq 1 2000); do kill -s WINCH "$storm_pid"; done
tm resize-window -t storm -x 50 -y 10
if wait_for_text storm "(this one has 50 x 10)"; then
    pass "resize storm: ends on the size message of the last size"
else
    fail "resize storm: ends on the size message (screen: $(screen_text storm | tr -s ' \n' ' '))"
fi
tm resize-window -t storm -x 80 -y 25
if wait_for_text storm "☺ ☻ ♥ ♦" && ! screen_text storm | grep -qF "needs a terminal"; then
    pass "resize storm: back at 80x25 the screen is drawn whole"
else
    fail "resize storm: back at 80x25 (screen: $(screen_text storm | head -4 | tr -s ' \n' ' '))"
fi
sleep 0.2
check_key storm "key after the storm" "121" y
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
idle_start=$(cpu_ticks "$storm_pid")
sleep 1
idle_ticks=$(($(cpu_ticks "$storm_pid") - idle_start))
if [ "$idle_ticks" -le 2 ]; then
    pass "resize storm: idle afterwards ($idle_ticks ticks of CPU in 1 s)"
else
    fail "resize storm: idle afterwards ($idle_ticks ticks of CPU in 1 s)"
fi
tm send-keys -t storm q
check_given_back storm "end after the storm" 0

# --- the program itself -------------------------------------------------------

mkdir "$work/data"
start_in_shell program 80 25 "$program" "$work/data"
if wait_for_format program '#{alternate_on}' 1 5 && sleep 0.3; then
    kill -s TERM "$(child_pid program)"
    check_given_back program "program on SIGTERM" 143
else
    fail "program takes over the terminal"
fi

# A paste into a typed line, and keys typed while the terminal is too small.
start_in_shell car 80 25 "$program" "$work/data"
expect_row car "program: welcome screen" "<<< Press any key to continue >>>"
tm send-keys -t car Space
expect_row car "program: add-car form" "Press {ENTER} 4 times to quit."
tm set-buffer -- $'Ford\nTaurus\n1990\n900\n'
tm paste-buffer -p -t car
expect_row car "program: a paste of four lines types the first into the make" "Car Make: Ford"
sleep 0.2
if screen_text car | grep -qE "Car Model: *[^ ]"; then
    fail "program: the paste presses no Enter (screen: $(screen_text car | sed -n 14,17p | tr -s ' \n' ' '))"
else
    pass "program: the paste presses no Enter"
fi
tm send-keys -t car Enter Taurus Enter 1990 Enter 900 Enter
expect_row car "program: directory lists the car" "FORD           TAURUS         1990"
tm resize-window -t car -x 70 -y 25
wait_for_text car "(this one has 70 x 25)"
tm send-keys -t car Down Enter 1500 Enter
sleep 0.3
tm resize-window -t car -x 80 -y 25
expect_row car "program: back at 80x25 the directory shows again" "FORD           TAURUS         1990"
sleep 0.2
if screen_text car | grep -qF "Last known Mileage"; then
    fail "program: keys typed while too small do not act (they loaded the car)"
else
    pass "program: keys typed while too small do not act"
fi
tm send-keys -t car Enter
expect_row car "program: Enter once the screen shows loads the car" "Last known Mileage:  900"
kill -s TERM "$(child_pid car)"
check_given_back car "program on SIGTERM in the mileage entry" 143

echo
tmux_finish "real terminal"
