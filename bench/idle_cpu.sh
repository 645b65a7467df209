#!/usr/bin/env bash
# CPU used by the whole game process while nothing is pressed: in the main menu, then on
# an empty 9x9 grid (making a custom puzzle), each over SECONDS seconds of wall time, the
# real program in a private Xvfb display with SDL's disk audio driver.
#
#   bench/idle_cpu.sh [seconds]      (default 20)
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings,
# default the program's folder), UPS (presses of Up from the first main menu item to
# "Make a custom puzzle": 5, 4 for a program without the keys item, 3 without the options).
set -u

SECONDS_IDLE=${1:-20}
. "$(dirname "$0")/../tests/e2e/lib/harness.sh"

# Percent of one core used by process $1 over $2 seconds.
cpu_share() {
    local t0 t1 tick
    tick=$(getconf CLK_TCK)
    t0=$(awk '{print $14 + $15}' "/proc/$1/stat")
    sleep "$2"
    t1=$(awk '{print $14 + $15}' "/proc/$1/stat")
    python3 -c "print(f'{100 * ($t1 - $t0) / $tick / $2:.2f}')"
}

begin_road
start_game "$PROG/tavimo" "$WORK/audio.raw" || { echo "no game window"; exit 1; }
press F12 8         # the logo cut short; the main menu opens and settles
echo "main menu: $(cpu_share "$GAME" "$SECONDS_IDLE") % of a core"
for _ in $(seq "${UPS:-5}"); do press Up 1.2; done
press Return 2.5
press Return 5      # an empty 9x9 grid, the theme loop playing
echo "play, empty grid: $(cpu_share "$GAME" "$SECONDS_IDLE") % of a core"
