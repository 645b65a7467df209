#!/usr/bin/env bash
# Key to text with the system speech, the real program against a private speech-dispatcher
# (the harness's: a generic module that writes each text with the time it got it, then
# "speaks" for a second), beside a bare SSIP client on the same socket in the same run
# (bench/bare_ssip.py: cancel, then speak, each waiting for its reply). Each round types
# 8 Downs at 8 a second in the main menu (type_keys: XTest down, 40 ms, up), then the bare
# client makes 8 "presses" at the same pace; every text that reached the module is matched
# to the last press before it. Then the rate handed over at PSPEED=0 and 3.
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
# Appends "WHO round N: text|cut|ms / ..." for the texts after number $1, pressed as in $2.
match_texts() {
    speech_texts | tail -n +"$(($1 + 1))" >"$WORK/texts.txt"
    python3 - "$WORK/texts.txt" "$2" "$(boot_offset_ms)" "$3" >>"$WORK/rounds.txt" <<'PY'
import sys
rows = [l.rstrip('\n').split('|') for l in open(sys.argv[1]) if l.strip()]
keys = [float(l.split()[1]) for l in open(sys.argv[2]) if l.strip()]
offset = float(sys.argv[3])
out = []
for text, at, rate, cut, *_ in rows:
    t = float(at) * 1000
    before = [k + offset for k in keys if k + offset <= t]
    out.append("%s|%s|%.1f" % (text, cut, t - before[-1] if before else -1))
print("%s: %s" % (sys.argv[4], " / ".join(out)))
PY
}
for round in $(seq "$ROUNDS"); do
    mark=$(said)
    type_keys 8 Down Down Down Down Down Down Down Down >/dev/null || echo "round $round: the sender was off its pace"
    listen 2.5
    match_texts "$mark" "$WORK/keys.log" "game round $round"
    mark=$(said)
    python3 "$(dirname "$0")/bare_ssip.py" "${SPEECHD_ADDRESS#unix_socket:}" 8 8 "$WORK/bare.log" ||
        echo "round $round: the bare client failed"
    wait_until "[ \$(said) -ge $((mark + 8)) ]" 50
    listen 1.5
    match_texts "$mark" "$WORK/bare.log" "bare round $round"
done
cat "$WORK/rounds.txt"
python3 - "$WORK/rounds.txt" <<'PY'
import statistics, sys
lat = {"game": [], "bare": []}
for line in open(sys.argv[1]).read().split('\n'):
    if ' round ' not in line: continue
    who, rest = line.split(' round ', 1)
    cells = [p.split('|') for p in rest.split(': ', 1)[1].split(' / ') if p]
    lat[who] += [float(c[2]) for c in cells if float(c[2]) >= 0]
for who in ("game", "bare"):
    v = lat[who]
    if v:
        print("%s: key to text at the module: median %.1f ms, min %.1f, max %.1f (%d texts)"
              % (who, statistics.median(v), min(v), max(v), len(v)))
if lat["game"] and lat["bare"]:
    print("the game's median over the bare client's: %+.1f ms"
          % (statistics.median(lat["game"]) - statistics.median(lat["bare"])))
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
