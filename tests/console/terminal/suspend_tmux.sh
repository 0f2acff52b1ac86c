#!/usr/bin/env bash
# Ctrl+Z, and SIGTSTP from outside, from an interactive shell: while the program
# is stopped the shell has the terminal as after an end (alternate screen left,
# cursor shown, modes restored); after `fg` the whole screen is back as it was,
# the cursor where it was, and typing goes on where it was left.
# Usage: suspend_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../../support/tmux.sh"
tmux_setup suspend
# A printer that can never be reached, for the printer dialogue.
export KELVORAN_PRINTER=$work/no/such/folder/printer
keep_server
log=$work/output.log

send() { tm send-keys -t run "$@"; }
wait_row() { wait_for_row_text run "$1" 10 || { fail "$case: '$1' did not show"; screen_text run; }; }

# An interactive shell in the pane, with a prompt to look for, running the program.
start_shell() {
    tm kill-session -t run 2>/dev/null
    tm new-session -d -s run -x 80 -y 25 -c "$work/data" "env PS1='shell\$ ' HISTFILE=/dev/null $1"
    wait_row 'shell$'
    tm pipe-pane -t run -o "cat >>'$log'"
}
run_program() {
    send -l "$1'$program'"
    send Enter
    wait_row "<<< Press any key to continue >>>"
}

# The shell stays in the data directory: its files are laid out afresh.
lay_out() {
    mkdir -p "$work/data" && rm -f "$work/data"/*
    printf ' 1 \r\nFORD\r\nTAURUS\r\n1990\r\n' >"$work/data/KELVORAN.CFG"
    for i in $(seq 17); do printf 'Item %d\r\n 7500 \r\n\r\n 900 \r\n\r\n 0 \r\n' "$i"; done >"$work/data/FORDTAUR.90"
}

reach_status() { to_status_screen run 1500 "$case"; }
reach_mileage_entry() { send Space; wait_row "Directory of Vehicles"; send Enter; wait_row "Current Mileage is:"; send 12; }
reach_f5_form() { reach_status; send F5; wait_row "{ENTER}=Change/Edit"; send Down Enter; wait_row "Place of Update:"; send 14; }
# Insert mode, so that the block cursor must come back too.
reach_f3_field() { reach_status; send F3; wait_row "{ENTER}=Edit"; send Enter; sleep 0.2; send IC 12; }
reach_printer_dialogue() { reach_status; send F9; wait_row "{F3}=Extended"; send F7; wait_row "(S)creen"; send p; wait_row "NOT ONLINE"; }

# What the terminal shows: every cell with its colours, the cursor (its place
# only where it is shown) and the cursor keys' mode.
terminal_state() {
    tm capture-pane -p -e -t run
    pane run 'cursor keys #{keypad_cursor_flag}'
    if [ "$(pane run '#{cursor_flag}')" = 1 ]; then pane run 'cursor shown at #{cursor_x},#{cursor_y}'; else echo "cursor hidden"; fi
}
process_state() { awk '{print $3}' "/proc/$1/stat" 2>/dev/null; }
wait_for_process_state() {
    local deadline=$(($(now_ms) + 5000))
    while [ "$(now_ms)" -lt "$deadline" ]; do
        [ "$(process_state "$1")" = "$2" ] && return 0
        sleep 0.02
    done
    return 1
}
last_line() { screen_text run | sed '/^$/d' | tail -n 1; }
# The stopped program's shell waiting at its prompt on the last line.
wait_for_prompt() {
    local deadline=$(($(now_ms) + 5000))
    while [ "$(last_line)" != 'shell$' ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
    check "$case: the shell's prompt" "$(last_line)" 'shell$'
}
# Ends the program of the case and waits until the shell has the terminal again.
end_program() {
    local pid deadline=$(($(now_ms) + 5000))
    pid=$(child_pid run 2>/dev/null) || return
    kill -TERM "$pid"
    while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
}

# Stops the program by `how` (key: Ctrl+Z, signal: kill -TSTP) and checks the
# terminal in the shell's hands; `fg` then must bring the screen back whole.
suspend_and_resume() {
    local how=$1 before pid
    before=$(settled_state)
    pid=$(child_pid run 2>/dev/null)
    : >"$log"
    if [ "$how" = key ]; then send C-z; else kill -TSTP "$pid"; fi
    if wait_for_process_state "$pid" T; then pass "$case: stopped"; else fail "$case: not stopped ($(process_state "$pid"))"; fi
    wait_for_prompt
    if screen_text run | grep -q 'Stopped.*kelvoran'; then pass "$case: the shell reports the stop"; else fail "$case: no stop reported"; fi
    check "$case: alternate screen left, cursor shown, cursor keys normal" \
        "$(pane run '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')" "0 1 0"
    if grep -qF $'\e[?2004l' "$log"; then pass "$case: bracketed paste off"; else fail "$case: bracketed paste left on"; fi
    : >"$log"
    send fg Enter
    wait_for_format run '#{alternate_on}' 1 5
    local deadline=$(($(now_ms) + 5000)) after
    after=$(terminal_state)
    while [ "$after" != "$before" ] && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.05
        after=$(terminal_state)
    done
    if [ "$after" = "$before" ]; then
        pass "$case: the whole screen and the cursor as before"
    else
        fail "$case: the screen after fg differs"
        diff <(echo "$before") <(echo "$after") | cat -v | head -n 20
    fi
    if grep -qF $'\e[?2004h' "$log"; then pass "$case: bracketed paste on again"; else fail "$case: bracketed paste not on again"; fi
}

# Ctrl+Z on each screen; then the keys that go on, and what they show.
for case in status mileage_entry f5_form f3_field; do
    lay_out
    start_shell "bash --norc --noprofile -i"
    run_program ""
    "reach_$case"
    suspend_and_resume key
    case $case in
        status)
            send F1
            expect_row run "$case: F1 after fg" "Main Menu Help" ;;
        mileage_entry)
            send 34
            expect_row run "$case: typing goes on" "Current Mileage is:  1234" ;;
        f5_form)
            send 2
            # Typed over the current mileage, 1500: no old digit stays past what is typed.
            expect_row run "$case: typing goes on" "Current:  142"
            check "$case: the old digits blanked" "$(screen_text run | grep -c 'Current:  1420')" 0 ;;
        f3_field)
            if grep -qF $'\e[2 q' "$log"; then pass "$case: block cursor again"; else fail "$case: block cursor not sent again"; fi
            send 3
            expect_row run "$case: typing goes on in insert mode" " 1237500   Item 1" ;;
    esac
    end_program
done

# SIGTSTP from outside: in a typed line, and during the printer dialogue's
# animation, which waits without reading keys.
case="SIGTSTP in the F3 field"
lay_out
start_shell "bash --norc --noprofile -i"
run_program ""
reach_f3_field
suspend_and_resume signal
send 3
expect_row run "$case: typing goes on" " 1237500   Item 1"
end_program

case="SIGTSTP in the printer dialogue"
lay_out
start_shell "bash --norc --noprofile -i"
run_program ""
reach_printer_dialogue
sleep 0.3
pid=$(child_pid run 2>/dev/null)
kill -TSTP "$pid"
if wait_for_process_state "$pid" T; then pass "$case: stopped"; else fail "$case: not stopped"; fi
wait_for_prompt
check "$case: alternate screen left, cursor shown" "$(pane run '#{alternate_on} #{cursor_flag}')" "0 1"
send fg Enter
expect_row run "$case: the dialogue goes on after fg" "NOT ONLINE"
first=$(screen_text run | sed -n 24p)
sleep 0.5
if [ "$(screen_text run | sed -n 24p)" != "$first" ]; then pass "$case: the message slides on"; else fail "$case: the message stands still"; fi
send Escape
expect_row run "$case: Escape gives the printer up" "{F7}=DIRECTORY"
end_program

# SIGSTOP from outside, which the program cannot see coming: the shell takes
# the terminal as the program left it (and sets its own modes); after fg the
# program's modes are set again and the whole screen drawn again, as after
# Ctrl+Z: typing goes on, key by key.
case="SIGSTOP in a typed line"
lay_out
start_shell "bash --norc --noprofile -i"
run_program ""
reach_mileage_entry
before=$(settled_state)
pid=$(child_pid run 2>/dev/null)
kill -STOP "$pid"
if wait_for_process_state "$pid" T; then pass "$case: stopped"; else fail "$case: not stopped ($(process_state "$pid"))"; fi
# Over the program's screen, where the cursor was.
expect_row run "$case: the shell reports the stop" "Stopped"
wait_row 'shell$'
send fg Enter
deadline=$(($(now_ms) + 5000))
after=$(terminal_state)
while [ "$after" != "$before" ] && [ "$(now_ms)" -lt "$deadline" ]; do
    sleep 0.05
    after=$(terminal_state)
done
if [ "$after" = "$before" ]; then
    pass "$case: the whole screen and the cursor as before"
else
    fail "$case: the screen after fg differs"
    diff <(echo "$before") <(echo "$after") | cat -v | head -n 20
fi
tty=$(pane run '#{pane_tty}')
check "$case: keys neither echoed nor held for Enter" "$(stty -F "$tty" -a | grep -ow -e -icanon -e -echo | sort | tr '\n' ' ')" "-echo -icanon "
send 34
expect_row run "$case: typing goes on" "Current Mileage is:  1234"
end_program

# A shell that leaves the terminal's modes as a stopped program left them: the
# modes while stopped are the shell's own from before the start; after fg
# Ctrl+C is Break again in a typed line.
case="modes"
lay_out
start_shell "sh -i"
send "stty -g >'$work/modes.before'" Enter
wait_row 'shell$'
run_program ""
reach_mileage_entry
suspend_and_resume key
send 3
expect_row run "$case: typing goes on" "Current Mileage is:  123"
pid=$(child_pid run 2>/dev/null)
send C-z
wait_for_process_state "$pid" T || fail "$case: the second Ctrl+Z did not stop"
wait_for_prompt
send "stty -g >'$work/modes.stopped'" Enter
for _ in $(seq 250); do [ -s "$work/modes.stopped" ] && break; sleep 0.02; done
check "$case: the terminal's modes given back" "$(cat "$work/modes.stopped" 2>/dev/null)" "$(cat "$work/modes.before")"
send fg Enter
wait_for_format run '#{alternate_on}' 1 5
send C-c
expect_row run "$case: Ctrl+C after fg is Break" "*Break*"

# Started with SIGTSTP ignored (as by a shell without job control), Ctrl+Z is
# nothing: neither a stop nor a typed character.
case="SIGTSTP ignored"
lay_out
start_shell "bash --norc --noprofile -i"
run_program "trap '' TSTP; exec "
reach_mileage_entry
before=$(settled_state)
send C-z
sleep 0.5
check "$case: Ctrl+Z changes nothing" "$(terminal_state)" "$before"
send 3
expect_row run "$case: typing goes on" "Current Mileage is:  123"

tmux_finish "suspend"
