#!/usr/bin/env bash
# The painter's updates against whole pictures (KELVORAN_FULL_REPAINT=1: every
# picture drawn from nothing known, the reference): the same long session
# through every screen runs in two panes side by side, on every kind of
# terminal, and after each step the screens tmux rebuilt from the two byte
# streams must be the same cell by cell: glyph, colours, bold, underline,
# reverse, blink, and the cursor (its place where it is shown, on a terminal
# that can hide it). A blank that is neither reversed nor underlined shows
# only its background, so only that is compared for it: an update and a whole
# picture may erase such blanks or write them. tmux does not report the cells
# that an erase to the end of a row left (it trims them from the capture): they
# are compared as blanks of any background.
# Usage: painter_updates_tmux.sh <kelvoran>
set -u

program=$(realpath "$1")
source "$(dirname "$0")/../../support/tmux.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
tmux_setup painter
keep_server

# Two cars; odd items overdue at 9000 miles, even ones not.
fixture() {
    rm -rf "$1" && mkdir -p "$1"
    printf ' 2 \r\nFORD\r\nTAURUS\r\n1990\r\nHONDA\r\nCIVIC\r\n1995\r\n' >"$1/KELVORAN.CFG"
    for i in $(seq 17); do
        printf 'Item %d\r\n 7500 \r\n01-02-1990\r\n %d \r\nGarage\r\n 12.5 \r\n' "$i" $((i % 2 ? 900 : 5000))
    done >"$1/FORDTAUR.90"
    cp "$1/FORDTAUR.90" "$1/HONDCIVI.95"
}

# What a pane shows, whole, with the cursor.
snapshot() {
    tm capture-pane -p -e -N -t "$1"
    pane "$1" 'cursor #{cursor_x},#{cursor_y},#{cursor_flag} size #{pane_width}x#{pane_height}'
}

# Until the pane shows the text (if any) and has not changed for 150 ms.
settle() {
    local session=$1 text=$2 before now deadline=$(($(now_ms) + 20000))
    [ -z "$text" ] || wait_for_row_text "$session" "$text" 20 || return 1
    before=$(snapshot "$session")
    while [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.15
        now=$(snapshot "$session")
        [ "$now" = "$before" ] && return 0
        before=$now
    done
    return 1
}

steps=0
# step <what> <text shown after it, or ""> [keys ...]: the keys to both panes,
# then both screens kept for the comparison.
step() {
    local what=$1 text=$2 s
    shift 2
    for s in ref new; do [ $# -eq 0 ] || tm send-keys -t "$kind_name-$s" "$@"; done
    steps=$((steps + 1))
    for s in ref new; do
        settle "$kind_name-$s" "$text" || fail "$kind_label: $what: '$text' not shown ($s)"
        { echo "$what"; snapshot "$kind_name-$s"; } >"$work/$kind_name/$s/$(printf %03d $steps)"
    done
}

# keys to both panes, nothing compared (a screen that animates)
both() { local s; for s in ref new; do tm send-keys -t "$kind_name-$s" "$@"; done; }
both_show() { local s; for s in ref new; do wait_for_row_text "$kind_name-$s" "$1" 20 || fail "$kind_label: '$1' not shown ($s)"; done; }
both_resize() { local s; for s in ref new; do tm resize-window -t "$kind_name-$s" -x "$1" -y "$2"; done; }

session() {
    step "welcome" "<<< Press any key to continue >>>"
    step "directory" "HONDA          CIVIC" Space
    step "directory: down" "" Down
    step "directory: up" "" Up
    step "mileage entry" "Last known Mileage" Enter
    step "mileage typed" "" 9
    step "mileage typed on" "" 0 0 0
    step "status screen" "{F1}=HELP  {F3}=CONFIGURE" Enter
    step "help" "Main Menu Help" F1
    step "status again" "{F1}=HELP  {F3}=CONFIGURE" x
    step "F5 selection" "{ENTER}=Change/Edit" F5
    for n in 1 2 3 4 5; do step "F5 down $n" "" Down; done
    step "F5 up" "" Up
    step "F5 down" "" Down
    step "F5 form" "Part(s):" Enter
    step "F5 form: mileage" "" 9 0 0 0 Enter
    step "F5 form: date" "" Enter
    step "F5 form: place" "" Main Space St
    step "F5 after the form" "" Enter
    step "status after F5" "{F1}=HELP  {F3}=CONFIGURE" Escape
    step "F3 grid" "{ENTER}=Edit     {ESC}=Quit" F3
    for n in 1 2 3; do step "F3 down $n" "" Down; done
    step "F3 right" "" Right
    step "F3 right" "" Right
    step "F3 left" "" Left
    step "F3 up" "" Up
    step "F3 edit" "" Enter
    step "F3 edit: cleared" "" C-y
    step "F3 edit: typed" "" 1 9 . 9 5
    step "F3 edit: done" "" Enter
    step "status after F3" "{F1}=HELP  {F3}=CONFIGURE" Escape
    step "print menu" "{F9}=All   {ESC}=Quit" F9
    step "report on the screen" "Press any key to continue" F5 s
    for n in 1 2 3 4 5 6; do step "report page $n" "" x; done
    step "after the report" "{F1}=HELP  {F3}=CONFIGURE"
    both F9
    both_show "{F9}=All   {ESC}=Quit"
    both F7 p
    both_show "The Printer is NOT"
    sleep 1
    step "printer given up" "{F1}=HELP  {F3}=CONFIGURE" Escape
    step "directory on F7" "{INS}=Create New Car" F7
    step "add car" "Car Make:" IC
    step "add car: make" "" Toyota Enter
    step "add car: model" "" Camry Enter
    step "add car: year and mileage" "TOYOTA" 1999 Enter 100 Enter
    step "directory: down" "" Down
    step "directory: down" "" Down
    step "delete asks" "Delete (Y/N)?" DC
    step "deleted" "Directory of Vehicles" y
    step "mileage entry" "Last known Mileage" Enter
    step "status screen" "{F1}=HELP  {F3}=CONFIGURE" 9 0 0 0 Enter
    both_resize 60 20
    step "too small" "needs a terminal"
    both_resize 80 25
    step "large enough again" "{F1}=HELP  {F3}=CONFIGURE"
    step "F5 after the resize" "{ENTER}=Change/Edit" F5
    step "F5 down" "" Down
    step "given back" "ended with status 0" Escape Escape
}

# name|terminal type|NO_COLOR
kinds='sixteen|xterm-256color|
sixteen-tmux|tmux-256color|
eight|xterm|
eight-screen|screen|
eight-linux|linux|
none|vt100|
none-mono|xterm-mono|
no-colour|xterm-256color|1'

# One kind of terminal, both panes; its failures are its exit status.
run_kind() {
    local kind_name=$1 term=$2 no_colour=$3 kind_label s reference colour_setting hides report
    kind_label="TERM=$term${no_colour:+ NO_COLOR=$no_colour}"
    failures=0
    for s in ref new; do
        mkdir -p "$work/$kind_name/$s"
        fixture "$work/$kind_name/data-$s"
        reference=
        [ $s = ref ] && reference="export KELVORAN_FULL_REPAINT=1"
        colour_setting="unset NO_COLOR"
        [ -n "$no_colour" ] && colour_setting="export NO_COLOR=$no_colour"
        printf '#!/bin/sh\n%s\n%s\nexport KELVORAN_PRINTER=%s/no-such-folder/printer\nTERM=%s exec %s\n' \
            "$colour_setting" "$reference" "$work" "$term" "$program" >"$work/$kind_name/run-$s"
        chmod +x "$work/$kind_name/run-$s"
        start_in_shell "$kind_name-$s" 80 25 "$work/$kind_name/run-$s" "$work/$kind_name/data-$s"
    done
    steps=0
    session
    for s in ref new; do tm kill-session -t "$kind_name-$s"; done
    # A terminal that cannot hide its cursor shows it where the last update
    # happened to end, where its place means nothing.
    hides=0
    infocmp -1 "$term" | grep -q 'civis=' && hides=1
    if report=$(python3 - "$work/$kind_name" "$hides" <<'PY'
import os, re, sys
folder, hides = sys.argv[1], sys.argv[2] == "1"

def cells(text):
    """The rows of a capture as cells (glyph, foreground, background, flags)."""
    rows = []
    fg, bg, flags = "d", "d", set()  # carried from row to row, as tmux writes them
    for line in text.split("\n"):
        row = []
        for sgr, glyph in re.findall(r"\x1b\[([0-9;:]*)m|(.)", line):
            if glyph:
                row.append((glyph, fg, bg, frozenset(flags)))
                continue
            params = [int(p) if p else 0 for p in sgr.replace(":", ";").split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0: fg, bg, flags = "d", "d", set()
                elif p in (1, 4, 5, 7): flags.add(p)
                elif p in (22, 24, 25, 27): flags.discard(p - 20)
                elif 30 <= p <= 37: fg = p - 30
                elif p == 39: fg = "d"
                elif 40 <= p <= 47: bg = p - 40
                elif p == 49: bg = "d"
                elif 90 <= p <= 97: fg = p - 90 + 8
                elif 100 <= p <= 107: bg = p - 100 + 8
                elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                    if p == 38: fg = params[i + 2]
                    else: bg = params[i + 2]
                    i += 2
                i += 1
        rows.append(row)
    return rows

def same(a, b):
    return a == b or (a[0] == b[0] == " " and "?" in (a[-1], b[-1]))

def seen(cell):
    glyph, fg, bg, flags = cell
    if glyph == " " and not flags & {4, 7}:
        return (" ", bg)
    return cell

def screen(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        what, *lines = f.read().rstrip("\n").split("\n")
    status = lines.pop()
    cursor = re.match(r"cursor (\d+),(\d+),(\d) size (\d+)x(\d+)", status).groups()
    width = int(cursor[3])
    rows = [[seen(c) for c in row] + [(" ", "?")] * (width - len(row)) for row in cells("\n".join(lines))]
    x, y, shown = cursor[:3]
    return what, rows, (x, y, shown) if shown == "1" and hides else ("-", "-", shown)

differences = 0
for name in sorted(os.listdir(f"{folder}/ref")):
    what, ref_rows, ref_cursor = screen(f"{folder}/ref/{name}")
    _, new_rows, new_cursor = screen(f"{folder}/new/{name}")
    wrong = [(r + 1, c + 1, a, b) for r, (ra, rb) in enumerate(zip(ref_rows, new_rows))
             for c, (a, b) in enumerate(zip(ra, rb)) if not same(a, b)]
    if len(ref_rows) != len(new_rows):
        wrong.append(("rows", len(ref_rows), len(new_rows), ""))
    if ref_cursor != new_cursor:
        wrong.append(("cursor", "", ref_cursor, new_cursor))
    if wrong:
        differences += 1
        print(f"step {name} ({what}): {len(wrong)} cells differ, first {wrong[:3]}")
print(f"{len(os.listdir(folder + '/ref'))} screens compared")
sys.exit(1 if differences else 0)
PY
    ); then
        pass "$kind_label: the same screens as whole pictures ($(tail -n 1 <<<"$report"))"
    else
        fail "$kind_label: screens differ from whole pictures"
        echo "$report"
    fi
    return "$failures"
}

# The kinds side by side, each in its own pair of panes.
pids=()
while IFS='|' read -r kind_name term no_colour; do
    if ! infocmp "$term" >/dev/null 2>&1; then
        echo "NOTE: no terminfo entry for $term on this machine; TERM=$term skipped"
        continue
    fi
    run_kind "$kind_name" "$term" "$no_colour" >"$work/$kind_name.log" 2>&1 &
    pids+=("$!:$kind_name")
done <<<"$kinds"
for entry in "${pids[@]}"; do
    wait "${entry%%:*}"
    kind_failures=$?
    cat "$work/${entry#*:}.log"
    failures=$((failures + kind_failures))
done

tmux_finish "painter updates"
