#!/usr/bin/env bash
# Key to text with the system speech, the real program against a private speech-dispatcher
# (the harness's: a generic module that writes each text with the time it got it (boot
# clock, 10 ms steps), then "speaks" for a second). Each round types Down x3 at 8 a second in the main menu
# (type_keys: XTest down, 40 ms, up) and reads which texts reached the module, which were
# cut, and how long after its key each one arrived. The first round starts on the first
# item, so it ends on "Resume the saved game". Then the rate handed over at PSPEED=0 and 3.
#
#   bench/voice_keys.sh [rounds]      (default 5)
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings).
set -u

ROUNDS=${1:-5}
. "$(dirname "$0")/../tests/e2e/lib/harness.sh"
begin_road speech-dispatcher
SPEECH_SECONDS=1.0 start_speech_daemon
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"
mkdir -p "$(dirname "$STORE")"
printf '[settings]\nPVOICE=1\nPQUICK=1\nPSPEED=0\n' >"$STORE"
said() { grep -c '^said|' "$SPEECH_LOG"; }

echo "program $BIN, load $(cut -d' ' -f1-3 /proc/loadavg)"
start_game "$PROG/tavimo" "$WORK/audio.raw" || { echo "no game window"; exit 1; }
wait_until "grep -qF 'said|Start a game|' \"\$SPEECH_LOG\"" 300 || { echo "the menu never spoke"; exit 1; }
listen 1.5
: >"$WORK/rounds.txt"
for round in $(seq "$ROUNDS"); do
    mark=$(said)
    type_keys 8 Down Down Down >/dev/null || echo "round $round: the sender was off its pace"
    offset=$(boot_offset_ms)
    listen 2.5
    speech_texts | tail -n +"$((mark + 1))" >"$WORK/texts.txt"
    python3 - "$WORK/texts.txt" "$WORK/keys.log" "$offset" "$round" >>"$WORK/rounds.txt" <<'PY'
import sys
rows = [l.rstrip('\n').split('|') for l in open(sys.argv[1]) if l.strip()]
keys = [float(l.split()[1]) for l in open(sys.argv[2]) if l.strip()]
offset = float(sys.argv[3])
# Each text is matched to the last key that went down before it reached the module.
out = []
for text, at, rate, cut in rows:
    t = float(at) * 1000
    before = [k + offset for k in keys if k + offset <= t]
    out.append("%s|%s|%.1f" % (text, cut, t - before[-1] if before else -1))
print("round %s: %s" % (sys.argv[4], " / ".join(out)))
PY
done
cat "$WORK/rounds.txt"
python3 - "$WORK/rounds.txt" <<'PY'
import statistics, sys
lat, whole = [], 0
lines = open(sys.argv[1]).read().split('\n')
for line in lines:
    if not line.startswith('round'): continue
    parts = line.split(': ', 1)[1].split(' / ')
    cells = [p.split('|') for p in parts]
    lat += [float(c[2]) for c in cells if float(c[2]) >= 0]
    if len(cells) == 3 and [c[1] for c in cells] == ['1', '1', '0']: whole += 1
print("rounds with three texts, the first two cut: %d of %d" % (whole, sum(l.startswith('round') for l in lines)))
if lat:
    print("key to text at the module: median %.1f ms, min %.1f, max %.1f (%d texts)"
          % (statistics.median(lat), min(lat), max(lat), len(lat)))
PY
quit_game
rate0=$(speech_texts | head -n1 | cut -d'|' -f3)
stop_game
sed -i 's/^PSPEED=.*/PSPEED=3/' "$STORE"
mark=$(said)
start_game "$PROG/tavimo" "$WORK/audio2.raw" || { echo "no game window"; exit 1; }
wait_until "[ \$(said) -gt $mark ]" 300
echo "rate handed to the module: PSPEED=0 $rate0, PSPEED=3 $(speech_texts | tail -n +"$((mark + 1))" | head -n1 | cut -d'|' -f3)"
quit_game
