#!/usr/bin/env bash
# The display lost during a game, with the real program: the X server killed (a crashed
# session) or, with LOSE=window, the game's window destroyed by another program (xdotool
# windowclose). The game in play is kept as the saved game, as at a close, with the mark for
# the next start; the program is gone within 2 s, exit 1, with a line on stderr and in
# errors.log, and without waiting on what is gone. The next start (on a new display when the
# server died) says so and resumes the game.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none), LOSE.
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
quick_transitions
DATA="$XDG_DATA_HOME/tavimo"

start_game_with_an_entry "$PROG/tavimo" "$WORK/audio1.raw" || { fail "the game did not start"; finish; }
NUMBER=${DISPLAY#:}
START=$(date +%s%N)
if [ "${LOSE:-server}" = window ]; then
    WHAT="the game window was destroyed"
    xdotool windowclose "$WINDOW"
else
    WHAT="the connection to the X display was lost"
    kill -KILL "$XVFB"
    wait "$XVFB" 2>/dev/null
fi
wait_end 100
ELAPSED=$((($(date +%s%N) - START) / 1000000))
[ "$CODE" != timeout ] && [ "$ELAPSED" -le 2000 ] && pass "the program was gone $ELAPSED ms after the loss" ||
    fail "the program was still there $ELAPSED ms after the loss (exit $CODE)"
[ "$CODE" = 1 ] && pass "exit 1" || fail "exit $CODE, not 1"
grep -q "$WHAT" "$WORK/game.err" && pass "stderr says $WHAT" || fail "stderr does not say $WHAT"
grep -q "$WHAT" "$DATA/errors.log" 2>/dev/null && pass "errors.log says so" || fail "errors.log does not say $WHAT"
check_kept_game

if [ "${LOSE:-server}" != window ]; then
    # A killed server leaves its lock and socket behind.
    rm -f "/tmp/.X$NUMBER-lock" "/tmp/.X11-unix/X$NUMBER"
    start_display
fi
resume_kept_game "$PROG/tavimo" "$WORK/audio2.raw"
[ "$CODE" = 0 ] && pass "quit from the main menu: exit 0" || fail "quit from the main menu: exit $CODE"
check_message_boxes
finish
