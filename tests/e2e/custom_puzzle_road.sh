#!/usr/bin/env bash
# A custom puzzle made, saved, chosen from the spelled menu and played, with the real
# program: main menu item 4 with a 9x9 grid, four symbols typed, Escape (the puzzle is written
# under a name of the date and time); the mode menu set to custom puzzles, start, Enter on
# the one puzzle; in the game a symbol typed over a given and one in an empty cell, Escape,
# quit. The puzzle file must hold the symbols; the lost-game log must show them as givens,
# untouched, with the new entry.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

# The player's folder, the per-user data folder.
player_folder() { echo "$XDG_DATA_HOME/tavimo"; }

start_game "$PROG/tavimo" "$WORK/audio.raw" || { fail "no game window"; finish; }
press F12 6         # the logo cut short; the main menu opens
press Down 1.2
press Down 1.2
press Down 1.2
press Down 1.2      # make a custom puzzle
press Return 2.5    # the grid menu
press Return 7      # 9x9: the menu's loop fades out, the blank grid's title and loop
# The puzzle: 5 and 3 in the top row, 7 and 9 in the second (columns 1 and 2).
press 5 0.5
press Right 0.5
press 3 0.5
press Down 0.5
press 7 0.5
press Right 0.5
press 9 0.5
press Escape 0      # the puzzle is written and its name spelled
PUZZLE=""
wait_until 'PUZZLE=$(ls "$(player_folder)"/puzzles/*.usp 2>/dev/null | head -n1); [ -n "$PUZZLE" ]' 300
if [ -n "$PUZZLE" ]; then
    cp "$PUZZLE" "$WORK/puzzle.copy"
    NAME=$(basename "$PUZZLE")
    [[ "$NAME" =~ ^[0-9]{1,2}-[0-9]{1,2}-[0-9]{2}[A-X][0-9]{1,2}\.usp$ ]] &&
        pass "the puzzle was written as $NAME" || fail "the puzzle has the name $NAME, not one of the date and time"
    SIZE=$(file_size "$PUZZLE")
    [ "$SIZE" = 248 ] && pass "the puzzle file has 248 bytes" || fail "the puzzle file has $SIZE bytes, not 248"
    # The grid size, then every cell in column order as a one-character entry.
    RESULT=$(python3 - "$WORK/puzzle.copy" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
want = {1: '5', 10: '3', 11: '7', 20: '9'}  # x * 9 + y + 1
expected = b'\x03\x00' + b''.join(b'\x01\x00' + want.get(n, '0').encode() for n in range(82))
if data == expected: print("OK the puzzle file holds the four symbols in their cells")
else: print("FAIL the puzzle file differs from the grid typed: %r" % data[:40])
PY
)
    while read -r verdict text; do [ "$verdict" = OK ] && pass "$text" || fail "$text"; done <<<"$RESULT"
else
    fail "no custom puzzle was written"
fi

# After the name is spelled, the game's loop fades out and the main menu opens again.
listen 14
press Down 1.2      # game mode
press Return 2.5    # the mode menu, at the untimed mode
press Up 1.2        # round to the last: custom puzzles
press Return 2.5    # the main menu again
press Return 6      # start: the mode is named, the custom puzzle menu spells the one name
press Return 0      # chosen
# The game writes the settings as it sets up, after the menu's loop has faded out; then its
# own loop fades in before it reads keys.
wait_until '[ -f "$STORE" ]' 300 || fail "the custom game did not start"
listen 3.5
press 1 0.6         # over the given 5: refused
press Down 0.5
press 4 0.8         # in the empty cell below it
press Escape 0      # game over, incomplete: the grid is logged
wait_until '[ -f "$(player_folder)/lostgame.log" ]' 300 || fail "giving up the custom game logged nothing"
listen 8            # the game's loop fades out, the main menu's fades in
quit_game
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "exit $CODE"

LOG="$(player_folder)/lostgame.log"
printf '%s\n' 53------- 479------ --------- --------- --------- --------- --------- --------- --------- \
    >"$WORK/expected.grid"
if [ -f "$LOG" ] && head -n1 "$LOG" | grep -q "^Game Lost on "; then
    tr -d '\r' <"$LOG" | sed -n '3,11p' >"$WORK/lost.grid"
    if cmp -s "$WORK/expected.grid" "$WORK/lost.grid"; then
        pass "the game played the puzzle's symbols as givens and took the new entry"
    else
        fail "the lost grid is not the puzzle's with the one entry"
        diff "$WORK/expected.grid" "$WORK/lost.grid"
    fi
else
    fail "no lost-game log after the custom game"
fi
grep -qx 'PMOD=2' "$STORE" 2>/dev/null && pass "the settings hold the custom puzzle mode" ||
    fail "after the custom game the settings hold $(grep PMOD "$STORE" 2>/dev/null)"
[ -f "$PUZZLE" ] && pass "the puzzle file stays after the game" || fail "the puzzle file is gone after the game"
[ "$(peak "$WORK/audio.raw")" -gt 300 ] && pass "the captured audio is not silent" || fail "the captured audio is silent"
finish
