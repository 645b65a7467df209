#!/usr/bin/env bash
# A whole untimed game with the real program in a real (virtual) X display, keys sent as a
# player would: through the main menu to a 9x9 Easy game, a few moves and an entry,
# Escape, "yes" to the solution, a step through the solved grid, back to the main menu and
# quit. The program must end with exit 0, show no message box, have sounded, have logged
# the lost grid and written the settings.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

BIN=${TAVIMO_BIN:-$(cd "$(dirname "$0")/../.." && pwd)/build/tavimo}
BUILD=${TAVIMO_BUILD:-$(dirname "$BIN")}
SOURCE=${TAVIMO_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
CAPTION="The Ultimate Tavimo V1.0.3"
CAPTION_RE='^The Ultimate Tavimo V1\.0\.3$'

for need in themes.des sounds system; do
    if [ ! -e "$BUILD/$need" ]; then
        echo "SKIP: $BUILD/$need is missing; the recordings are not made yet"
        exit 0
    fi
done
for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
[ -x "$BIN" ] || { echo "FAIL: no program at $BIN"; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-road-XXXXXX")
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

# A private program folder: a copy of the program beside links to the recordings, so that
# the log and anything else the game writes stay out of the build.
PROG="$WORK/prog"
mkdir -p "$PROG" "$WORK/config" "$WORK/data" "$WORK/run"
chmod 700 "$WORK/run"
cp "$BIN" "$PROG/tavimo"
for f in themes.des sounds system title.bmp; do
    [ -e "$BUILD/$f" ] && ln -s "$BUILD/$f" "$PROG/$f"
done
if [ -e "$BUILD/tavimo.dat" ]; then
    ln -s "$BUILD/tavimo.dat" "$PROG/tavimo.dat"
else
    ln -s "$SOURCE/assets/tavimo.dat" "$PROG/tavimo.dat"
fi

Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"

"$PROG/tavimo" >"$WORK/game.out" 2>"$WORK/game.err" &
GAME=$!
PIDS+=("$GAME")

WINDOW=""
for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name "$CAPTION_RE" 2>/dev/null | head -n1)
    [ -n "$WINDOW" ] && break
    sleep 0.1
done
[ -n "$WINDOW" ] || { echo "FAIL: no game window"; cat "$WORK/game.err"; exit 1; }

# Any other top-level window with a name is a message box of the game: that is a failure.
MESSAGE_BOXES=0
check_message_boxes() {
    local id name
    while read -r id name; do
        case "$name" in "$CAPTION" | "") continue ;; esac
        MESSAGE_BOXES=$((MESSAGE_BOXES + 1))
        echo "message box: $name"
        xdotool windowfocus --sync "$id" key Return 2>/dev/null
    done < <(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p')
}

# A key held for a fifth of a second, then a pause of $2 seconds. Held rather than tapped:
# a key that cuts an announcement short is still down when the loop that waits for it polls.
press() {
    check_message_boxes
    kill -0 "$GAME" 2>/dev/null || return
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
    sleep "$2"
}

sleep 1
press F12 7          # cut the logo; the main menu speaks its name and fades its loop in
press Return 4       # item 0: start a game (the untimed mode is named)
press Return 3       # grid: 9x9
press Return 10      # level: Easy; the menu fades out, the game's title and loop fade in
press Down 1.5       # walk and type
press Right 1.5
press l 1.5
press 5 2
press End 7          # the column, scanned
press Home 3         # coordinates
press Escape 6       # game over, incomplete, the solution question
press Return 4       # yes: the solved grid
press Down 1.5       # walk a cell of the solution
press Escape 10      # back: the game's loop fades out, the main menu opens again
press Escape 0       # quit

CODE=timeout
for _ in $(seq 150); do
    if ! kill -0 "$GAME" 2>/dev/null; then
        wait "$GAME"
        CODE=$?
        break
    fi
    sleep 0.1
done
[ "$CODE" = 0 ] && pass "the program ended with exit 0" || fail "the program ended with: $CODE"
[ "$MESSAGE_BOXES" = 0 ] && pass "no message box" || fail "$MESSAGE_BOXES message boxes"

PEAK=$(python3 - "$WORK/audio.raw" <<'PY'
import array, os, sys
path = sys.argv[1]
data = open(path, 'rb').read() if os.path.exists(path) else b''
samples = array.array('h', data[:len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))
PY
)
[ "$PEAK" -gt 300 ] && pass "the captured audio is not silent (peak $PEAK)" || fail "the captured audio is silent"

LOG="$XDG_DATA_HOME/tavimo/lostgame.log"
if [ -f "$LOG" ] && head -n1 "$LOG" | grep -q "^Game Lost on "; then
    pass "the lost grid was logged"
else
    fail "no lostgame.log with the lost grid"
fi
SETTINGS="$WORK/config/VOD070206/settings.ini"
if [ -f "$SETTINGS" ] && grep -q "PMOD" "$SETTINGS"; then
    pass "the settings were written"
else
    fail "no settings written at $SETTINGS"
fi

if [ "$FAILURES" -gt 0 ]; then
    echo "--- game stderr"
    cat "$WORK/game.err"
    exit 1
fi
echo "PASS"
