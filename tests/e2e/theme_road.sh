#!/usr/bin/env bash
# The theme menu with the real program: a theme other than the first is chosen, a game is
# started (which stores the choice), and after a restart the next game stores that theme
# again, as it does only when the restarted program has read it back.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
quick_transitions
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

# Starts a 9x9 Easy game from the main menu (keys typed ahead of it, $2...) and waits until
# the settings are written anew (the game writes them as it starts): their file is no longer
# the one numbered $1.
start_a_game() {
    local before=$1
    shift
    keys "$@" Return Return Return   # start a game (the mode named), 9x9, the first level
    wait_until '[ -f "$STORE" ] && [ "$(stat -c %i "$STORE")" != "$before" ]' 300
}
store_number() { stat -c %i "$STORE" 2>/dev/null || echo none; }

# 1. The fourth theme ("lab/"): main menu item 2, three steps down, Enter; then a game.
start_game "$PROG/tavimo" "$WORK/audio1.raw" || { fail "no game window"; finish; }
# The logo cut short; game mode, sound theme: the theme menu; three down, chosen: the main
# menu again.
start_a_game "$(store_number)" F12 Down Down Return Down Down Down Return ||
    fail "the first game did not write the settings"
grep -qx 'PTP=lab/' "$STORE" && pass "the chosen theme is stored" ||
    fail "stored after the first game: $(grep PTP "$STORE" 2>/dev/null)"
signal_game TERM
wait_end 300
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "first run: exit $CODE"

# 2. Restarted, a game writes the settings again (a new file replaces the old) with the
# theme it read back.
BEFORE=$(store_number)
start_game "$PROG/tavimo" "$WORK/audio2.raw" || { fail "no game window after the restart"; finish; }
keys F12
# The game in play at the SIGTERM was kept: the main menu says so first (logged as it
# begins); a key ends the message, and goes nowhere else.
wait_until 'grep -q "closed during play\|in play when the program was closed" "$XDG_DATA_HOME/tavimo/errors.log" 2>/dev/null' 300 ||
    fail "the kept game was not told"
hear system/alerts/keptonclose.wav 30 || fail "the kept game was not heard"
keys space
wait_played         # by the time it would have ended, the keys go to the menu again
start_a_game "$BEFORE" || fail "the second game did not write the settings"
grep -qx 'PTP=lab/' "$STORE" && pass "the theme survived the restart" ||
    fail "stored after the restart: $(grep PTP "$STORE" 2>/dev/null)"
signal_game TERM
wait_end 300
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "second run: exit $CODE"
[ "$(peak "$WORK/audio2.raw")" -gt 300 ] && pass "the second run sounded" || fail "the second run was silent"
finish
