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
quick_transitions
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

# The player's folder, the per-user data folder.
player_folder() { echo "$XDG_DATA_HOME/tavimo"; }

start_game "$PROG/tavimo" "$WORK/audio.raw" || { fail "no game window"; finish; }
# The logo cut short; make a custom puzzle; 9x9: the blank grid. The puzzle: 5 and 3 in the
# top row, 7 and 9 in the second (columns 1 and 2); Escape writes it and spells its name.
keys F12 Down Down Down Down Return Return 5 Right 3 Down 7 Right 9 Escape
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
hear system/savecust.wav 60 || fail "the puzzle's name was not told"
hear system/menu/main/item0.wav 60 || fail "the main menu did not open again"
# Game mode: the mode menu at the untimed mode, round to the last (custom puzzles), the main
# menu again; start: the mode is named, the custom puzzle menu spells the one name; chosen.
keys Down Return Up Return Return Return
wait_in_play || fail "the custom game did not start"
# Over the given 5: refused; in the empty cell below it; game over, incomplete: the grid is
# logged.
keys 1 Down 4 Escape
wait_until '[ -f "$(player_folder)/lostgame.log" ]' 300 || fail "giving up the custom game logged nothing"
hear system/menu/main/item0.wav 60 || fail "the main menu did not open again after the game"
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
