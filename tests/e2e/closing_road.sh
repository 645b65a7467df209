#!/usr/bin/env bash
# What a player loses, or is not told, when the game ends under them, with the real program:
#  1. a custom puzzle being made (5, 6, 7 typed down the first column), then the window's
#     close button: the grid is stored as a custom puzzle, and the next start says so;
#  2. the same ended by SIGHUP (the terminal closed): stored too; and SIGHUP during a book
#     game keeps it as the saved game, as SIGTERM does;
#  3. a custom puzzle file of noise chosen from the list: a buzz, "This custom puzzle is
#     damaged", a line in errors.log, the file untouched, the main menu again;
#  4. DISPLAY naming an X server that is not there: "The game window cannot be opened" is
#     heard, written to stderr and errors.log, and the program ends by itself within 10 s.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
quick_transitions
DATA="$XDG_DATA_HOME/tavimo"
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"
ALERTS="$BUILD/system/alerts"

# The custom puzzles stored so far, one name a line.
puzzles() { ls "$DATA/puzzles" 2>/dev/null | grep '\.usp$'; }

# True when the puzzle file $1 holds 5, 6 and 7 down the first column and nothing else.
holds_567() {
    python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
want = {1: '5', 2: '6', 3: '7'}
sys.exit(data != b'\x03\x00' + b''.join(b'\x01\x00' + want.get(n, '0').encode() for n in range(82)))
PY
}

# Main menu item 5 at 9x9 from a fresh start, then 5, 6, 7 down the first column, every
# key taken (Home says the coordinates after them).
make_puzzle_567() {
    start_game "$PROG/tavimo" "$1" || { fail "no game window"; finish; }
    # The logo cut short; make a custom puzzle; 9x9, the blank grid.
    keys F12 Down Down Down Down Return Return 5 Down 6 Down 7 Home
    hear sounds/coords.wav 60 || fail "the puzzle being made did not take its keys"
}

# --- 1. the close button while making a puzzle, then the next start
make_puzzle_567 "$WORK/audio1.raw"
request_close "$WINDOW"
wait_end 300
[ "$CODE" = 0 ] && pass "the close button ends the program (exit 0)" || fail "after the close button: exit $CODE"
FIRST=$(puzzles | head -n1)
[ -n "$FIRST" ] && holds_567 "$DATA/puzzles/$FIRST" && pass "the puzzle being made was stored as $FIRST" ||
    fail "the puzzle being made was lost at the close ($(puzzles | tr '\n' ' '))"
[ -e "$DATA/saved.sds" ] && fail "a saved game was written in place of the puzzle"
AUDIO="$WORK/audio2.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
wait_heard "$AUDIO" "$ALERTS/puzzleonclose.wav" 0 12 &&
    pass "the next start says the puzzle was stored" || fail "the stored puzzle was not told at the next start"
wait_heard "$AUDIO" "$BUILD/system/savecust.wav" 0 16 &&
    pass "and names it (\"Custom puzzle saved as\")" || fail "the stored puzzle's name was not said"
quit_from_main_menu

# --- 2. SIGHUP while making a puzzle, and during a book game
make_puzzle_567 "$WORK/audio3.raw"
signal_game HUP
wait_end 300
[ "$CODE" = 0 ] && pass "SIGHUP ends the program like a close (exit 0)" || fail "after SIGHUP: exit $CODE"
SECOND=$(puzzles | grep -vx "$FIRST" | head -n1)
[ -n "$SECOND" ] && holds_567 "$DATA/puzzles/$SECOND" && pass "SIGHUP stored the puzzle being made as $SECOND" ||
    fail "SIGHUP lost the puzzle being made ($(puzzles | tr '\n' ' '))"
rm -f "$DATA/puzzle.closed"

start_game "$PROG/tavimo" "$WORK/audio4.raw" || { fail "no game window"; finish; }
keys F12 Return Return Return   # start: untimed, 9x9, the first level
wait_in_play || fail "the book game did not start"
signal_game HUP
wait_end 300
[ "$CODE" = 0 ] && pass "SIGHUP during a game ends the program (exit 0)" || fail "SIGHUP during a game: exit $CODE"
[ -f "$DATA/saved.sds" ] && saved_game_grid "$DATA/saved.sds" "$WORK/hup.txt" >/dev/null &&
    pass "SIGHUP kept the game in play as the saved game" || fail "SIGHUP lost the game in play"
rm -f "$DATA/saved.sds" "$DATA/saved.sds.closed"

# --- 3. a custom puzzle file of noise, chosen from the list
rm -rf "$DATA/puzzles"
mkdir -p "$DATA/puzzles"
head -c 248 /dev/urandom >"$DATA/puzzles/noise.usp"
printf '\003' | dd of="$DATA/puzzles/noise.usp" bs=1 seek=1 conv=notrunc 2>/dev/null  # no 9x9 size by chance
cp "$DATA/puzzles/noise.usp" "$WORK/noise.copy"
printf '[settings]\nPMOD=2\nPQUICK=1\n' >"$STORE"
rm -f "$DATA/errors.log"
AUDIO="$WORK/audio5.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
keys F12 Return Return   # start: the custom mode is named, the list spells the one name; chosen
wait_heard "$AUDIO" "$BUILD/sounds/invalid.wav" "$HEAR_FROM" 20 && pass "the damaged puzzle gets a buzz" ||
    fail "no buzz for the damaged puzzle"
wait_heard "$AUDIO" "$ALERTS/puzzledamaged.wav" "$HEAR_FROM" 25 &&
    pass "\"This custom puzzle is damaged\" is heard" || fail "the damaged puzzle was not told"
grep -q "This custom puzzle is damaged: .*noise.usp" "$DATA/errors.log" 2>/dev/null &&
    pass "errors.log names the damaged puzzle" || fail "no line in errors.log for the damaged puzzle"
grep -q "noise.usp cannot be played" "$WORK/game.err" && pass "stderr names it too" || fail "stderr is silent"
cmp -s "$WORK/noise.copy" "$DATA/puzzles/noise.usp" && pass "the damaged file is kept as it was" ||
    fail "the damaged file was changed"
HEAR_FROM=$HEARD_END
hear system/menu/main/item0.wav 30 || fail "the main menu did not come back"
kill -0 "$GAME" 2>/dev/null && pass "the game goes on" || fail "the game ended on a damaged puzzle"
quit_from_main_menu

# --- 4. no display to open the window on
rm -f "$DATA/errors.log"
NODISPLAY=":$((($$ % 500) + 500))"
while [ -e "/tmp/.X11-unix/X${NODISPLAY#:}" ]; do NODISPLAY=":$((${NODISPLAY#:} + 1))"; done
START=$(date +%s%N)
DISPLAY=$NODISPLAY SDL_DISKAUDIOFILE="$WORK/audio6.raw" env -u SDL_VIDEODRIVER "$PROG/tavimo" \
    >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err" &
GAME=$!
track_child "$GAME"
wait_end 120
ELAPSED=$((($(date +%s%N) - START) / 1000000))
[ "$CODE" != timeout ] && [ "$CODE" != 0 ] && [ "$ELAPSED" -le 10000 ] &&
    pass "without a display the program ends by itself with exit $CODE after $ELAPSED ms" ||
    fail "without a display: exit $CODE after $ELAPSED ms"
heard "$WORK/audio6.raw" "$ALERTS/window.wav" 0 "$(file_size "$WORK/audio6.raw")" &&
    pass "\"The game window cannot be opened\" is heard" || fail "the missing window was not heard"
grep -q "The game window cannot be opened" "$WORK/nodisplay.err" && pass "stderr says it" ||
    fail "stderr is silent about the window"
grep -q "The game window cannot be opened" "$DATA/errors.log" 2>/dev/null && pass "errors.log says it" ||
    fail "errors.log is silent about the window"

check_message_boxes
finish
