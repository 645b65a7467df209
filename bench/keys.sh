#!/usr/bin/env bash
# Presses taken at a player's speed in play: for each rate, a fresh 9x9 untimed game at the
# last level (the fewest givens, basic mode), "1" Right "2" Right ... "8" typed at that rate
# (type_keys: XTest down, 40 ms, up), then F7. The saved game tells how many digits landed
# in their own cells of the top row, counting the cells that are not givens.
#
#   bench/keys.sh [rate...]           (default 4 8 12 presses a second)
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings).
set -u

. "$(dirname "$0")/../tests/e2e/lib/harness.sh"
begin_road
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

echo "program $BIN, load $(cut -d' ' -f1-3 /proc/loadavg)"
for rate in ${*:-4 8 12}; do
    rm -rf "$XDG_CONFIG_HOME"/* "$XDG_DATA_HOME"/* "$PROG/saved.sds"
    start_game "$PROG/tavimo" "$WORK/audio.raw" || { echo "no game window"; exit 1; }
    press F12 6         # the logo cut short; the main menu opens
    press Return 3      # start: the mode named, the grid size asked
    press Return 2.5    # 9x9
    press Up 1.2        # round to the last level
    press Return 0
    if ! wait_until '[ -f "$STORE" ]' 150; then
        echo "$rate/s: the game did not start"
        signal_game TERM
        wait_end 100
        continue
    fi
    listen 6            # the menu's loop fades out, the theme's title and loop, the first cell
    type_keys "$rate" 1 Right 2 Right 3 Right 4 Right 5 Right 6 Right 7 Right 8 F7
    if wait_until 'player_file saved.sds >/dev/null' 150 &&
        saved_game_grid "$(player_file saved.sds)" "$WORK/saved.txt"; then
        python3 - "$WORK/saved.txt" "$rate" <<'PY'
import sys
lines = open(sys.argv[1]).read().split('\n')
side = int(lines[0].split()[0])
given, player = lines[1], lines[1 + side]
cells = [x for x in range(8) if given[x] == '0']
right = [x for x in cells if player[x] == str(x + 1)]
print("%s/s: %d of %d digits in their own cells (top row now %s, givens %s)"
      % (sys.argv[2], len(right), len(cells), player, given))
PY
    else
        echo "$rate/s: no saved game after F7 (presses lost before it, or F7 itself)"
    fi
    signal_game TERM
    wait_end 100
done
