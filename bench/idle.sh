#!/usr/bin/env bash
# What the program costs while the player listens and presses nothing: CPU time and wakeups
# of its main thread (its thread id is the process id) over a stretch of wall time, from
# /proc/PID/task/PID/stat (utime + stime, in clock ticks), .../schedstat (run time in ns,
# the same figure without the tick's grain) and .../status (voluntary and non-voluntary
# context switches: each sleep the thread wakes from is one). The whole process's CPU is
# shown beside it, the audio thread included.
#
#   bench/idle.sh [seconds]          (default 30)
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings,
# default the program's folder), VIDEO=x11, dummy or both (default), SETTLE (seconds from
# start to the idle main menu, default 15).
#
# Under X: the main menu, then a 9x9 untimed game (basic mode) started with three Enters.
# With SDL_VIDEODRIVER=dummy there is no window and so no key: only the main menu can be
# reached; the play loop without a display is measured in process by bench_play_latency.
set -u

SECONDS_IDLE=${1:-30}
VIDEO=${VIDEO:-both}
SETTLE=${SETTLE:-15}
. "$(dirname "$0")/../tests/e2e/lib/harness.sh"
need_recordings "$BUILD"
need_tools Xvfb xdotool xwininfo python3
need_program
make_program_folder

# Main thread figures of process $1 over $SECONDS_IDLE seconds, labelled $2.
measure() {
    python3 - "$1" "$SECONDS_IDLE" "$2" <<'PY'
import os, sys, time
pid, span, label = sys.argv[1], float(sys.argv[2]), sys.argv[3]
tick = os.sysconf('SC_CLK_TCK')
def sample():
    task = '/proc/%s/task/%s/' % (pid, pid)
    stat = open(task + 'stat').read().rsplit(')', 1)[1].split()
    proc = open('/proc/%s/stat' % pid).read().rsplit(')', 1)[1].split()
    switches = 0
    for line in open(task + 'status'):
        if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')):
            switches += int(line.split()[1])
    run_ns = int(open(task + 'schedstat').read().split()[0])
    # Fields 14 and 15 of stat (utime, stime) are 12 and 13 after the name.
    return time.monotonic(), int(stat[11]) + int(stat[12]), run_ns, switches, int(proc[11]) + int(proc[12])
a = sample()
time.sleep(span)
b = sample()
wall = b[0] - a[0]
print("%-14s main thread: %.3f %% of a core by ticks (%d ticks of %d ms), %.3f %% by run time, "
      "%.1f wakeups/s; whole process %.2f %% of a core (over %.1f s)"
      % (label, 100.0 * (b[1] - a[1]) / tick / wall, b[1] - a[1], 1000 // tick,
         100.0 * (b[2] - a[2]) / 1e9 / wall, (b[3] - a[3]) / wall, 100.0 * (b[4] - a[4]) / tick / wall, wall))
PY
}

run_x11() {
    start_display
    start_game "$PROG/tavimo" "$WORK/audio-x11.raw" || { echo "no game window"; return 1; }
    listen "$SETTLE"                    # the logo, the opening, the menu's title and first item
    measure "$GAME" "X menu"
    local store="$XDG_CONFIG_HOME/VOD070206/settings.ini"
    press Return 3                      # start a game: the mode named, the grid size asked
    press Return 2.5                    # 9x9
    press Return 0                      # the first level
    for _ in $(seq 150); do [ -f "$store" ] && break; sleep 0.1; done
    [ -f "$store" ] || { echo "the game did not start"; return 1; }
    listen 8                            # the menu's loop fades out, the theme's fades in, the first cell
    measure "$GAME" "X play"
    signal_game TERM
    wait_end 100
}

run_dummy() {
    use_private_folders -dummy dummy
    spawn_game "$PROG/tavimo" "$WORK/audio-dummy.raw"
    listen "$SETTLE"
    kill -0 "$GAME" 2>/dev/null || { echo "the program ended without a display"; cat "$WORK/game.err"; return 1; }
    measure "$GAME" "no display menu"
    signal_game TERM
    wait_end 100
}

echo "program $BIN, $SECONDS_IDLE s a measure, load $(cut -d' ' -f1-3 /proc/loadavg)"
case "$VIDEO" in
    x11) run_x11 ;;
    dummy) run_dummy ;;
    *) run_dummy; run_x11 ;;
esac
