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

listen 1
press F12 7          # cut the logo; the main menu speaks its name and fades its loop in
press Return 4       # item 0: start a game (the untimed mode is named)
press Return 3       # grid: 9x9
press Return 10      # level: Easy; the menu fades out, the game's title and loop fade in
press Down 1.5       # walk and type
press Right 1.5
press l 1.5
press 5 2
press End 7          # the column, scanned
press Home 3         # coordinates
press Escape 6       # game over, incomplete, the solution question
press Return 4       # yes: the solved grid
press Down 1.5       # walk a cell of the solution
press Escape 10      # back: the game's loop fades out, the main menu opens again
press Escape 0       # quit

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
