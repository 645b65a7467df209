#!/usr/bin/env bash
# How long each cell of a row scan lasts, with Shift held and without, measured on the
# real program's captured sound. The row: givens 1, 4 and 9 in columns 1, 5 and 9 and six
# empty cells (a custom puzzle, numbers theme), the theme's loop muted (F1) so that only
# the scan sounds. Delete (scan the row) pressed alone, then with Shift held, in basic mode
# and, after P, in advanced mode. A cell lasts from the start of its sound to the start of
# the next cell's (the last one to the end of its sound); region beeps fall inside the cell
# before them, the same with Shift or without.
#
#   bench/scan_shift.sh               (REPEATS=3 scans of each kind; medians)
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

# The scan heard in the captured sound from byte $1 on, as "label|row ms|cell ms ...",
# labelled $2 (no cell times when two sounds ran together in the capture).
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
# Sounds: runs of loud frames; a gap under 10 ms belongs to the sound around it.
runs, i = [], 0
while i < len(loud):
    if loud[i]:
        j = i
        while True:
            while j < len(loud) and loud[j]: j += 1
            k = j
            while k < len(loud) and not loud[k] and k - j < 2: k += 1
            if k < len(loud) and loud[k] and k - j < 2: j = k
            else: break
        runs.append((i * 5, j * 5))
        i = j
    else:
        i += 1
with wave.open(beep) as w:
    beep_ms = w.getnframes() * 1000 // w.getframerate()
# Basic mode opens with "scanning", "row", "one" and a beep: the row starts after the beep,
# the fourth sound but for words that break in two; the beep is the last sound of its
# length before a pause of at least 250 ms.
cells = runs
if label.startswith("basic"):
    for n, (a, b) in enumerate(runs):
        if n + 1 < len(runs) and runs[n + 1][0] - b >= 200 and abs((b - a) - beep_ms) < 30:
            cells = runs[n + 1:]
            break
want = 11 if label.startswith("basic") else 9  # 9 cells, and 2 region beeps in basic mode
# The row: from its first cell to the end of its last. Per cell only when every sound stood
# apart: on a loaded machine the capture can run two of them together.
row = (cells[-1][1] - cells[0][0]) if cells else 0
times = []
if len(cells) == want:
    starts = [cells[n][0] for n in range(want) if want == 9 or n not in (3, 7)]
    ends = starts[1:] + [cells[-1][1]]
    times = [e - s for s, e in zip(starts, ends)]
print("%s|%d|%s" % (label, row, " ".join(str(t) for t in times)))
PY
}

echo "program $BIN, load $(cut -d' ' -f1-3 /proc/loadavg)"
REPEATS=${REPEATS:-3}
start_game "$PROG/tavimo" "$AUDIO" || { echo "no game window"; exit 1; }
press F12 6         # the logo cut short; the main menu opens
press Return 6      # start: the custom mode named, the list spells the one puzzle
press Return 0
listen 6            # the theme's title and loop, the first cell
press F1 1          # the loop muted: only the scan is heard
for mode in basic advanced; do
    [ "$mode" = advanced ] && press p 3
    for _ in $(seq "$REPEATS"); do
        MARK=$(file_size "$AUDIO")
        press Delete 6
        measure "$MARK" "$mode, without Shift" >>"$WORK/figures"
        MARK=$(file_size "$AUDIO")
        xdotool keydown Shift_L
        press Delete 6
        xdotool keyup Shift_L
        measure "$MARK" "$mode, with Shift" >>"$WORK/figures"
    done
done
signal_game TERM
wait_end 100
python3 - "$WORK/figures" <<'PY'
import statistics, sys
rows, cells = {}, {}
for line in open(sys.argv[1]):
    label, row, times = line.rstrip('\n').split('|')
    rows.setdefault(label, []).append(int(row))
    if times: cells.setdefault(label, []).append([int(t) for t in times.split()])
kinds = "G--" "-G-" "--G"
for label in rows:
    out = "%-24s the row %.2f s (median of %d)" % (label, statistics.median(rows[label]) / 1000, len(rows[label]))
    if label in cells:
        per = [statistics.median(c[x] for c in cells[label]) for x in range(9)]
        given = [t for t, k in zip(per, kinds) if k == "G"]
        empty = [t for t, k in zip(per, kinds) if k == "-"]
        out += "; cells %s ms (median of %d); given %.0f ms, empty %.0f ms on average" % (
            " ".join("%.0f" % t for t in per), len(cells[label]), sum(given) / 3, sum(empty) / 6)
    else:
        out += "; no scan whose cells all stood apart"
    print(out)
PY
