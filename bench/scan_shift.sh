#!/usr/bin/env bash
# How long each cell of a row scan lasts, with Shift held and without, measured on the
# real program's captured sound. The row: givens 1, 4 and 9 in columns 1, 5 and 9 and six
# empty cells (a custom puzzle, numbers theme), the theme's loop muted (F1) so that only
# the scan sounds. Delete (scan the row) pressed alone, then with Shift held, in basic mode
# and, after P, in advanced mode. A cell lasts from the start of its sound to the start of
# the next cell's (the last one to the end of its sound); region beeps fall inside the cell
# before them, the same with Shift or without.
#
#   bench/scan_shift.sh
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings).
set -u

. "$(dirname "$0")/../tests/e2e/lib/harness.sh"
begin_road
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"
AUDIO="$WORK/audio.raw"

mkdir -p "$XDG_DATA_HOME/tavimo/puzzles" "$(dirname "$STORE")"
python3 - "$XDG_DATA_HOME/tavimo/puzzles/row.usp" <<'PY'
import sys
given = {0 * 9 + 1: '1', 4 * 9 + 1: '4', 8 * 9 + 1: '9'}  # top row, columns 0, 4, 8
open(sys.argv[1], 'wb').write(b'\x03\x00' + b''.join(b'\x01\x00' + given.get(n, '0').encode() for n in range(82)))
PY
printf '[settings]\nPMOD=2\nPADV=False\nPTP=numbers/\n' >"$STORE"

# The cells of the scan heard in the captured sound from byte $1 on: one line of per-cell
# times in ms, labelled $2.
measure() {
    python3 - "$AUDIO" "$1" "$2" "$BUILD/sounds/beep0.wav" <<'PY'
import array, math, sys, wave
path, start, label, beep = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
raw = open(path, 'rb').read()[start - start % 4:]
s = array.array('h', raw[:len(raw) // 4 * 4])
frame = 110  # 5 ms of 22050 Hz
rms = []
for i in range(0, len(s) // 2 - frame, frame):
    both = s[2 * i:2 * (i + frame)]
    rms.append(math.sqrt(sum(v * v for v in both) / len(both)) if both else 0)
loud = [r > 32768 * 10 ** (-45 / 20) for r in rms]
# Sounds: runs of loud frames; a gap under 25 ms belongs to the sound around it.
runs, i = [], 0
while i < len(loud):
    if loud[i]:
        j = i
        while True:
            while j < len(loud) and loud[j]: j += 1
            k = j
            while k < len(loud) and not loud[k] and k - j < 5: k += 1
            if k < len(loud) and loud[k] and k - j < 5: j = k
            else: break
        runs.append((i * 5, j * 5))
        i = j
    else:
        i += 1
with wave.open(beep) as w:
    beep_ms = w.getnframes() * 1000 // w.getframerate()
# Basic mode opens with "scanning", "row", "one" and a beep: the row starts after the beep,
# the fourth sound but for words that break in two; the beep is the last sound of its
# length before a pause of 250 ms.
cells = runs
if label.startswith("basic"):
    for n, (a, b) in enumerate(runs):
        if n + 1 < len(runs) and runs[n + 1][0] - b >= 300 and abs((b - a) - beep_ms) < 30:
            cells = runs[n + 1:]
            break
want = 11 if label.startswith("basic") else 9  # 9 cells, and 2 region beeps in basic mode
cells = cells[:want]
if len(cells) < want:
    print("%-22s only %d sounds found" % (label, len(cells)))
    sys.exit()
if want == 11:  # the region beeps fall into the cell before them
    starts = [cells[n][0] for n in range(11) if n not in (3, 7)]
else:
    starts = [c[0] for c in cells]
ends = starts[1:] + [cells[-1][1]]
times = [e - s for s, e in zip(starts, ends)]
kinds = "G--" "-G-" "--G"
given = [t for t, k in zip(times, kinds) if k == "G"]
empty = [t for t, k in zip(times, kinds) if k == "-"]
print("%-22s cells %s ms; given %.0f ms, empty %.0f ms on average; the row %.2f s"
      % (label, " ".join("%d" % t for t in times), sum(given) / len(given), sum(empty) / len(empty), sum(times) / 1000))
PY
}

echo "program $BIN, load $(cut -d' ' -f1-3 /proc/loadavg)"
start_game "$PROG/tavimo" "$AUDIO" || { echo "no game window"; exit 1; }
press F12 6         # the logo cut short; the main menu opens
press Return 6      # start: the custom mode named, the list spells the one puzzle
press Return 0
listen 6            # the theme's title and loop, the first cell
press F1 1          # the loop muted: only the scan is heard
for mode in basic advanced; do
    [ "$mode" = advanced ] && press p 3
    MARK=$(file_size "$AUDIO")
    press Delete 9
    measure "$MARK" "$mode, without Shift"
    MARK=$(file_size "$AUDIO")
    xdotool keydown Shift_L
    press Delete 9
    xdotool keyup Shift_L
    measure "$MARK" "$mode, with Shift"
done
signal_game TERM
wait_end 100
