#!/usr/bin/env bash
# The large-print grid in the real window: a custom puzzle begun on an empty 9x9 grid, the
# cursor moved to column 3, row 2 and a 5 typed there; the window's pixels must show the
# cursor's frame on that cell and the 5 in it, again after the window is resized, and in
# yellow on black once high contrast is chosen in the options menu (and stored).
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings).
set -u

. "$(dirname "$0")/lib/harness.sh"
SCREEN="$(dirname "$0")/lib/screen.py"

# The colours the game draws with: lines, cursor, entries, background.
NORMAL="29,59,90 224,80,0 0,80,200 250,248,240"
CONTRAST="255,255,0 0,255,255 255,255,255 0,0,0"

# Waits (at most 30 s) for the grid in colours $1 to show cursor $2 and entries $3; the
# last reading in SEEN.
expect_grid() {
    SEEN=""
    for _ in $(seq 150); do
        # shellcheck disable=SC2086
        SEEN=$(python3 "$SCREEN" grid "$WINDOW" 9 $1 2>&1)
        case "$SEEN" in *"cursor=$2 entries=$3 background=ok"*) return 0 ;; esac
        sleep 0.2
    done
    return 1
}
cell_size() { echo "$SEEN" | sed -n 's/^cell=\([0-9]*\).*/\1/p'; }

begin_road
quick_transitions
start_game "$PROG/tavimo" "$WORK/audio.raw" || { fail "no game window"; finish; }
keys F12            # the logo cut short; the main menu opens
# From the first item up to quit, the options, the keys, the stereo demonstration, making a
# custom puzzle; the grid size; 9x9: an empty grid.
start_making() { keys Up Up Up Up Up Return Return; }
start_making
expect_grid "$NORMAL" 0,0 none && pass "the empty grid with the cursor top left ($SEEN)" \
    || fail "no empty grid with the cursor top left: $SEEN"
keys Right Right Down 5
expect_grid "$NORMAL" 2,1 2,1 && pass "cursor frame and the 5 at column 3, row 2 ($SEEN)" \
    || fail "after moving and typing 5: $SEEN"
SMALL=$(cell_size)

# Moved to the corner first: a window reaching past the screen cannot be read whole.
xdotool windowmove --sync "$WINDOW" 0 0 windowsize --sync "$WINDOW" 900 700
expect_grid "$NORMAL" 2,1 2,1 && pass "the same at 900x700 ($SEEN)" || fail "after resizing: $SEEN"
[ -n "$SMALL" ] && [ "$(cell_size)" -gt $((SMALL * 2)) ] && pass "cells grew from $SMALL to $(cell_size) pixels" \
    || fail "cells of $SMALL pixels became $(cell_size)"

# Done with the puzzle; high contrast from the options menu, then the grid again.
keys Escape         # the puzzle is saved and its name spelled; the main menu reopens
wait_until 'ls "$XDG_DATA_HOME"/tavimo/puzzles/*.usp >/dev/null 2>&1' 300 || fail "the puzzle was not saved"
hear system/menu/main/item0.wav 60 || fail "the main menu did not open again"
# Quit, the options: quick transitions first; high contrast: its choices, on the current
# one (off); on, chosen (the options menu again); back in the main menu.
keys Up Up Return Down Return Down Return Escape
wait_until 'grep -qx "PCONTRAST=1" "$XDG_CONFIG_HOME/VOD070206/settings.ini"' 300 && pass "high contrast stored" \
    || fail "no PCONTRAST=1 in the settings"
start_making
expect_grid "$CONTRAST" 0,0 none && pass "yellow lines, cyan cursor on black ($SEEN)" \
    || fail "no high-contrast grid: $SEEN"
keys 7
expect_grid "$CONTRAST" 0,0 0,0 && pass "an entry in white ($SEEN)" || fail "no white entry: $SEEN"

check_message_boxes
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape ended it with exit 0" || fail "after Escape: exit $CODE"
finish
