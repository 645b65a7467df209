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
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

# Starts a 9x9 Easy game from the main menu and waits until the settings are written
# (the game writes them as it starts).
start_a_game() {
    press Return 3      # start a game: the mode is named, the grid size asked
    press Return 2.5    # 9x9
    press Return 0      # the first level
    for _ in $(seq 300); do
        [ -f "$STORE" ] && [ "$(stat -c %i "$STORE")" != "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# 1. The fourth theme ("lab/"): main menu item 2, three steps down, Enter; then a game.
start_game "$PROG/tavimo" "$WORK/audio1.raw" || { fail "no game window"; finish; }
press F12 6         # the logo cut short; the main menu opens
press Down 1        # game mode
press Down 1        # sound theme
press Return 3      # the theme menu: its title and the first theme's
press Down 1.2
press Down 1.2
press Down 1.2
press Return 2      # chosen; back in the main menu
start_a_game none || fail "the first game did not write the settings"
grep -qx 'PTP=lab/' "$STORE" && pass "the chosen theme is stored" ||
    fail "stored after the first game: $(grep PTP "$STORE" 2>/dev/null)"
signal_game TERM
wait_end 300
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "first run: exit $CODE"

# 2. Restarted, a game writes the settings again (a new file replaces the old) with the
# theme it read back.
BEFORE=$(stat -c %i "$STORE" 2>/dev/null || echo none)
start_game "$PROG/tavimo" "$WORK/audio2.raw" || { fail "no game window after the restart"; finish; }
press F12 6
# The game in play at the SIGTERM was kept: the main menu says so first (logged as it
# begins); a key ends the message.
wait_until 'grep -q "closed during play\|in play when the program was closed" "$XDG_DATA_HOME/tavimo/errors.log" 2>/dev/null' 300 ||
    fail "the kept game was not told"
sleep 0.5
press space 2
start_a_game "$BEFORE" || fail "the second game did not write the settings"
grep -qx 'PTP=lab/' "$STORE" && pass "the theme survived the restart" ||
    fail "stored after the restart: $(grep PTP "$STORE" 2>/dev/null)"
signal_game TERM
wait_end 300
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "second run: exit $CODE"
[ "$(peak "$WORK/audio2.raw")" -gt 300 ] && pass "the second run sounded" || fail "the second run was silent"
finish
