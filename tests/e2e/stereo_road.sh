#!/usr/bin/env bash
# The stereo demonstration with the real program, checked on the sound it sent to the
# audio output (SDL's disk driver: signed 16-bit stereo at 22050 Hz): "Left" on the left,
# the theme's one to nine moving across, "Right" on the right.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
AUDIO="$WORK/audio.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
# The logo cut short; from the first item up to the last (quit), options, the keys, the
# stereo demonstration.
keys F12 Up Up Up Up
hear system/menu/main/item5.wav 30 || fail "the stereo demonstration was not reached"
keys Return         # the demonstration, then the main menu again
START=$HEAR_FROM
HEAR_CHANNEL=1 hear system/menu/right.wav 30 || fail "the demonstration did not end on the right"
wait_played
keys Escape         # quit
wait_end 300
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "exit $CODE"

# Loudness of each channel in 20 ms windows after Enter; the windows where something
# loud sounds, with their balance (right minus left, in dB).
RESULT=$(python3 - "$AUDIO" "$START" <<'PY'
import array, math, os, sys
path, start = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read()[start - start % 4:] if os.path.exists(path) else b''
s = array.array('h', data[:len(data) // 4 * 4])
win = 441  # frames: 20 ms
rows = []
for i in range(0, len(s) // 2 - win, win):
    l = sum(v * v for v in s[2 * i:2 * (i + win):2]) / win
    r = sum(v * v for v in s[2 * i + 1:2 * (i + win):2]) / win
    rows.append((i / 22050.0, l, r))
if not rows:
    print("FAIL nothing was captured after Enter"); sys.exit()
peak = max(max(l, r) for _, l, r in rows)
if peak < 300 ** 2:
    print("FAIL the demonstration was silent"); sys.exit()
def balance(l, r):
    return 10 * math.log10((r + 1) / (l + 1))
loud = [(t, balance(l, r)) for t, l, r in rows if max(l, r) > peak * 0.05]
# "Left": the first loud sound, far on the left. "Right": the last loud far-right sound
# within five seconds of it. Between them the numbers, from left to right.
first = next(((t, b) for t, b in loud if b < -15), None)
if first is None or first[0] > 3:
    print("FAIL no loud sound far on the left (balances %s)" % [round(b) for _, b in loud[:20]]); sys.exit()
# "Right" is the first far-right run that follows the numbers in the middle; a seagull of
# the reopened main menu may call from the right later, so the span ends with that run.
after = [(t, b) for t, b in loud if first[0] < t < first[0] + 5]
seen_middle = False
end = None
for k, (t, b) in enumerate(after):
    if -12 < b < 12:
        seen_middle = True
    if seen_middle and b > 15:
        end = t
        for t2, b2 in after[k + 1:]:
            if b2 <= 15 or t2 - end > 0.05: break
            end = t2
        break
if end is None:
    print("FAIL no loud sound far on the right after the left one"); sys.exit()
span = [(t, b) for t, b in loud if first[0] <= t <= end]
# Spearman's rank correlation of time and balance.
n = len(span)
ranks = sorted(range(n), key=lambda k: span[k][1])
rank = [0] * n
for position, k in enumerate(ranks): rank[k] = position
d2 = sum((k - rank[k]) ** 2 for k in range(n))
rho = 1 - 6 * d2 / (n * (n * n - 1)) if n > 2 else 0
middle = [b for t, b in span if -12 < b < 12]
print("OK left at %.2f s, right until %.2f s, %d loud windows, rank correlation %.2f, %d near the middle"
      % (first[0], end, n, rho, len(middle)))
if rho < 0.8: print("FAIL the sound does not move from left to right (correlation %.2f)" % rho)
if len(middle) < 3: print("FAIL nothing sounded between the sides")
# The numbers pass through the half-left and half-right, not only the two ends and the centre.
if sum(1 for t, b in span if -35 < b < -5) < 3 or sum(1 for t, b in span if 5 < b < 35) < 3:
    print("FAIL the numbers do not move through the stereo field")
PY
)
while read -r verdict text; do
    [ "$verdict" = OK ] && pass "$text" || fail "$text"
done <<<"$RESULT"
finish
