#!/usr/bin/env bash
# A whole untimed game with the real program in a real (virtual) X display, keys sent as a
# player would: through the main menu to a 9x9 Easy game, a few moves and an entry,
# Escape, "yes" to the solution, a step through the solved grid, back to the main menu and
# quit. The program must end with exit 0, show no message box, have sounded, have logged
# the lost grid and written the settings.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
AUDIO="$WORK/audio.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }

# With the transitions as a new player has them: the fades run, cut by the keys typed ahead.
keys F12 Return Return Return   # cut the logo; start a game (untimed), 9x9, Easy
wait_in_play || fail "the game did not start"
keys Down Right l 5 End          # walk and type; the column scanned
hear sounds/column.wav 30 || fail "End did not scan the column"
keys Home                        # coordinates
hear sounds/coords.wav 30 || fail "Home did not say the coordinates"
keys Escape                      # game over, incomplete, the solution question
hear sounds/sollution.wav 30 || fail "the solution was not offered"
keys Return Down Escape          # yes: the solved grid, a cell of it walked, back
hear system/menu/main/item0.wav 60 || fail "the main menu did not open again"
keys Escape                      # quit

wait_end 300
[ "$CODE" = 0 ] && pass "the program ended with exit 0" || fail "the program ended with: $CODE"

PEAK=$(peak "$AUDIO")
[ "$PEAK" -gt 300 ] && pass "the captured audio is not silent (peak $PEAK)" || fail "the captured audio is silent"

LOG="$XDG_DATA_HOME/tavimo/lostgame.log"
if [ -f "$LOG" ] && head -n1 "$LOG" | grep -q "^Game Lost on "; then
    pass "the lost grid was logged"
else
    fail "no lostgame.log with the lost grid"
fi
SETTINGS="$XDG_CONFIG_HOME/VOD070206/settings.ini"
if [ -f "$SETTINGS" ] && grep -q "PMOD" "$SETTINGS"; then
    pass "the settings were written"
else
    fail "no settings written at $SETTINGS"
fi

finish
