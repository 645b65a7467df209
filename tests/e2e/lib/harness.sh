# The one harness of the end-to-end roads and of the benchmarks that run the real program:
# a work folder removed on exit, a private program folder, a virtual X display that is
# known to answer, the game started with its sound written to a file (SDL's disk driver),
# keys held as a player presses them, and reading the captured sound.
#
# Source it (BIN and BUILD may be set first: the program and the folder with the
# recordings; they default to build/tavimo and its folder). A road starts with
#     . "$(dirname "$0")/lib/harness.sh"
#     begin_road [more tools]
# It sets WORK, PROG, FAILURES and, once the display is up, DISPLAY.
# Roads never wait a fixed time after a key: they type keys ahead as a player does (keys)
# and wait for what they expect, each with a time-out: a recording heard (hear, wait_heard),
# a file written or a text logged (wait_until), the program gone (wait_end).

ROOT=${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}
# What ctest names comes first: `make test BUILD=x` leaves BUILD in the environment.
BIN=${TAVIMO_BIN:-${BIN:-$ROOT/build/tavimo}}
BUILD=${TAVIMO_BUILD:-${BUILD:-$(dirname "$BIN")}}

# The main window's caption, as the program's build wrote it (with its version).
CAPTION=$(head -n1 "$(dirname "$BIN")/generated/caption.txt" 2>/dev/null)
[ -n "$CAPTION" ] || { echo "FAIL: no caption at $(dirname "$BIN")/generated/caption.txt (configure the build)"; exit 1; }
CAPTION_RE="^$(printf '%s' "$CAPTION" | sed 's/[][\.*^$]/\\&/g')\$"

# The sound searches need numpy (python3-numpy), which a python3 of its own may lack.
SOUND_PY=python3
python3 -c 'import numpy' 2>/dev/null || SOUND_PY=/usr/bin/python3

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-e2e-XXXXXX")

# Children are known by pid, parent and start time: a pid alone may be a stranger's by the
# time we signal it, since the shell reaps ended children itself and pids wrap.
CHILDREN=()

# "state parent starttime" of process $1 from /proc, or nothing when it is gone.
process_identity() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    # After the name: state, parent, ... start time is the 20th.
    set -- $stat
    echo "$1 $2 ${20}"
}

# Remembers the background process $1 (just started by this shell) as ours.
track_child() {
    local who
    who=$(process_identity "$1") || return 0
    CHILDREN+=("$1 ${who#* }")
}

# True while process $1 is still a child we started under that pid, and not yet ended.
still_ours() {
    local entry pid parent start now
    now=$(process_identity "$1") || return 1
    [ "${now%% *}" != Z ] || return 1
    for entry in "${CHILDREN[@]}"; do
        read -r pid parent start <<<"$entry"
        [ "$pid" = "$1" ] && [ "${now#* }" = "$parent $start" ] && return 0
    done
    return 1
}

# Ends child $1 if it still runs: SIGTERM, up to $2 tenths of a second (default 30), then
# SIGKILL; reaps it. A pid that is no longer our child's is neither signalled nor waited for.
stop_child() {
    if ! still_ours "$1"; then
        kill -0 "$1" 2>/dev/null || wait "$1" 2>/dev/null
        return 0
    fi
    kill -TERM "$1" 2>/dev/null
    for _ in $(seq "${2:-30}"); do
        still_ours "$1" || break
        sleep 0.1
    done
    still_ours "$1" && kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 0
}

cleanup() {
    local i pid
    # A wine prefix of the road's own: its server ends with the road (and its programs too).
    [ -n "${WINE_STARTED:-}" ] && wineserver -k >/dev/null 2>&1
    # The last started first: the games before their display.
    for ((i = ${#CHILDREN[@]} - 1; i >= 0; i--)); do
        pid=${CHILDREN[i]%% *}
        stop_child "$pid" 20
    done
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

# Ends the script: PASS, or FAIL with the game's stderr (and, when E2E_KEEP names a
# folder, the work folder with the captured sound copied there to look at).
finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "--- game stderr"
        cat "$WORK/game.err" 2>/dev/null
        if [ -n "${E2E_KEEP:-}" ]; then
            mkdir -p "$E2E_KEEP" && cp -r "$WORK" "$E2E_KEEP/$(basename "$0" .sh)-$(basename "$WORK")" &&
                echo "--- kept in $E2E_KEEP/$(basename "$0" .sh)-$(basename "$WORK")"
        fi
        exit 1
    fi
    echo "PASS"
    exit 0
}

# Ends the script as skipped (exit 77, which ctest shows as "Skipped", not "Passed") with
# the reason $*; a script that has already failed a check ends as failed.
skip() {
    echo "SKIP: $*"
    [ "$FAILURES" -gt 0 ] && finish
    exit 77
}

# Skips when the build made no recordings.
need_recordings() {
    local need
    for need in themes.des sounds system; do
        [ -e "$1/$need" ] || skip "$1/$need is missing; the recordings are not made yet (make build)"
    done
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
}

need_program() {
    [ -x "$BIN" ] || { echo "FAIL: no program at $BIN"; exit 1; }
}

# A private program folder: a copy of the program beside links to the recordings and the
# book, so nothing the game writes lands in the build.
make_program_folder() {
    PROG="$WORK/prog"
    mkdir -p "$PROG"
    cp "$BIN" "$PROG/tavimo"
    local f
    for f in themes.des sounds system title.bmp tavimo.dat captions.txt; do
        [ -e "$BUILD/$f" ] && ln -s "$BUILD/$f" "$PROG/$f"
    done
    [ -e "$PROG/tavimo.dat" ] || ln -s "${TAVIMO_SOURCE:-$ROOT}/assets/tavimo.dat" "$PROG/tavimo.dat"
    # The catalogs built with the program being tested, else beside the recordings.
    for f in "$(dirname "$BIN")/locale" "$BUILD/locale"; do
        [ -e "$PROG/locale" ] || [ ! -d "$f" ] || ln -s "$f" "$PROG/locale"
    done
}

# Private per-user folders (config, data, runtime; named with suffix $1 when given) and
# SDL's disk audio driver; SDL_VIDEODRIVER is x11 unless $2 says otherwise.
use_private_folders() {
    local suffix=${1:-}
    mkdir -p "$WORK/config$suffix" "$WORK/data$suffix" "$WORK/run$suffix"
    chmod 700 "$WORK/run$suffix"
    export XDG_CONFIG_HOME="$WORK/config$suffix" XDG_DATA_HOME="$WORK/data$suffix" \
        XDG_RUNTIME_DIR="$WORK/run$suffix"
    export SDL_VIDEODRIVER=${2:-x11} SDL_AUDIODRIVER=disk
}

# One try at a display of our own: Xvfb picks a free number (-displayfd), and the display
# counts once a client is served by it while that server still runs; an announced number
# whose server is gone, or one that does not answer within DISPLAY_WAIT tenths of a second
# (default 200), is a failed try.
try_display() {
    local number="" pid fonts=()
    # XVFB_FONTS=none: the server's built-in fonts only (where SDL's message boxes cannot
    # show); otherwise the X fonts installed (xfonts-base), where they really show.
    [ "${XVFB_FONTS:-}" = none ] && fonts=(-fp built-ins)
    : >"$WORK/display"
    Xvfb -displayfd 3 -nolisten tcp -noreset "${fonts[@]}" -screen 0 1024x768x24 3>"$WORK/display" >>"$WORK/xvfb.log" 2>&1 &
    pid=$!
    track_child "$pid"
    for _ in $(seq "${DISPLAY_WAIT:-200}"); do
        still_ours "$pid" || break
        number=$(grep -m1 -x '[0-9]\+' "$WORK/display")
        if [ -n "$number" ] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
            still_ours "$pid" || break
            export DISPLAY=":$number"
            XVFB=$pid
            return 0
        fi
        sleep 0.1
    done
    echo "Xvfb (pid $pid, display \"${number:-none}\") did not answer; trying a new one" >>"$WORK/xvfb.log"
    stop_child "$pid"
    return 1
}

# The display (a new server if one dies or does not answer, up to 4 tries) and private
# per-user folders. Exits with FAIL and the server's log when no display answers.
start_display() {
    need_tools Xvfb xdpyinfo
    use_private_folders
    local try
    for try in 1 2 3 4; do
        try_display && return 0
        sleep "0.$try"
    done
    echo "FAIL: no X display answered after 4 servers; Xvfb said:"
    cat "$WORK/xvfb.log"
    exit 1
}

# Everything a road needs before its game: the recordings, the tools ($@ beside the usual
# ones), the program, its private folder and the display.
begin_road() {
    need_recordings "$BUILD"
    need_tools Xvfb xdpyinfo xdotool xwininfo python3 "$@"
    need_program
    make_program_folder
    start_display
}

# Starts program $1 writing its sound to $2, without waiting; its pid in GAME, the sound
# file in GAME_AUDIO.
spawn_game() {
    SDL_DISKAUDIOFILE="$2" "$1" >>"$WORK/game.out" 2>>"$WORK/game.err" &
    GAME=$!
    GAME_AUDIO=$2
    HEAR_FROM=0   # a new game's sound: heard from its start
    track_child "$GAME"
}

# Waits (at most $1 tenths of a second, default 300) for a window of the game; its id in
# WINDOW. Fails early when the game ($GAME) has ended.
wait_window() {
    WINDOW=""
    for _ in $(seq "${1:-300}"); do
        WINDOW=$(xdotool search --onlyvisible --name "$CAPTION_RE" 2>/dev/null | head -n1)
        [ -n "$WINDOW" ] && return 0
        kill -0 "$GAME" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts program $1 writing its sound to $2; waits for its window. GAME and WINDOW set.
start_game() {
    spawn_game "$1" "$2"
    wait_window
}

# Sends signal $1 to the game, only while it is still the child we started.
signal_game() {
    still_ours "$GAME" && kill -"$1" "$GAME" 2>/dev/null
}

# Ends the game if it still runs (SIGTERM, then SIGKILL after 5 s), so that the next start
# is a first copy and not one that only raises it.
stop_game() {
    stop_child "$GAME" 50
}

# Top-level windows in stacking order, top first, as "id name".
top_windows() {
    xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p'
}

# Any other named top-level window (but those named in OWN_WINDOWS, the road's own) is a
# message box of the game: a failure, answered.
check_message_boxes() {
    local id name
    while read -r id name; do
        case "$name" in "$CAPTION" | "") continue ;; esac
        case " ${OWN_WINDOWS:-} " in *" $name "*) continue ;; esac
        fail "the game showed a message box \"$name\""
        xdotool windowfocus --sync "$id" key Return 2>/dev/null
    done < <(top_windows)
}

# The captured sound: 22050 frames a second, 16-bit stereo.
BYTES_PER_S=88200

# Waits while the game plays $1 more seconds of sound. SDL's disk driver writes at the pace
# of playing, so this is the game's own time: on a loaded machine the road slows down with
# the game instead of running ahead of what it says. Returns at once when the game has
# ended; gives up after three times as long plus 20 s of wall time.
listen() {
    local from want
    [ "$1" = 0 ] && return 0
    from=$(file_size "${GAME_AUDIO:-}")
    want=$(awk -v s="$1" -v r="$BYTES_PER_S" -v f="$from" 'BEGIN { printf "%d", f + s * r }')
    for _ in $(seq "$(awk -v s="$1" 'BEGIN { printf "%d", s * 60 + 400 }')"); do
        [ "$(file_size "${GAME_AUDIO:-}")" -ge "$want" ] && return 0
        kill -0 "$GAME" 2>/dev/null || return 0
        sleep 0.05
    done
}

# Keys $@ as a player's keyboard sends them: each down, held PRESS_HOLD seconds (default
# 0.04), then up, 30 ms before the next; the game keeps every key, so they may be typed
# ahead of what it says. No wait after the last: HEAR_FROM is where the game's sound stood as the
# first went down, for `hear` to listen from.
keys() {
    check_message_boxes
    kill -0 "$GAME" 2>/dev/null || return 1
    HEAR_FROM=$(file_size "${GAME_AUDIO:-}")
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null
    local args=() key
    for key in "$@"; do
        args+=(keydown "$key" sleep "${PRESS_HOLD:-0.04}" keyup "$key" sleep 0.03)
    done
    xdotool "${args[@]}"
}

# The benchmarks' press: key $1, then $2 seconds of the game's sound (roads wait for what
# they expect instead: keys, then hear or wait_until).
press() {
    keys "$1" || return
    listen "$2"
}

# The player's file $1 where the game keeps it, the per-user data folder; fails when missing.
player_file() {
    [ -e "$XDG_DATA_HOME/tavimo/$1" ] && echo "$XDG_DATA_HOME/tavimo/$1"
}

# Asks window $1 to close, as a window manager's close button does (WM_DELETE_WINDOW).
request_close() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("request_close: no display")
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b'WM_PROTOCOLS', 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b'WM_DELETE_WINDOW', 0)
x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# True when recording $2 is heard in the captured sound $1 between bytes $3 and $4 (left
# channel; spoken messages are in the centre).
heard() {
    local at score
    read -r at score < <(find_sound "$1" "$2" "$3" "$4" 0)
    [ "$at" -ge 0 ] && python3 -c "import sys; sys.exit(float(sys.argv[1]) < 0.5)" "$score"
}

# True when recording $2 is heard in $1 within $4 seconds of the game's sound after byte $3
# (in the left channel, or the right with HEAR_CHANNEL=1); returns as soon as it is. HEARD_END is then the byte where its start ends, HEARD_DONE
# where the whole of it ends.
wait_heard() {
    local out
    out=$($SOUND_PY - "$1" "$2" "$3" "$4" "${GAME:-0}" "$BYTES_PER_S" <<'PY'
import os, sys, time, wave
import numpy as np
path, recording, start, seconds, game, rate = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
channel = int(os.environ.get('HEAR_CHANNEL', '0'))
with wave.open(recording) as w:
    if w.getsampwidth() != 2 or w.getnchannels() != 1:
        sys.exit("wait_heard: %s is not 16-bit mono" % recording)
    tmpl = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2')[:22050 // 4].astype(np.float64)
n = len(tmpl)
tn = np.sqrt(np.dot(tmpl, tmpl)) or 1.0
start -= start % 4
end = start + int(seconds * rate) // 4 * 4
size = lambda: os.stat(path).st_size if os.path.exists(path) else 0
def alive():
    try:
        return game == 0 or open('/proc/%d/stat' % game).read().rsplit(') ', 1)[1][0] != 'Z'
    except (OSError, IndexError):
        return False
def best(at, stop):
    # Normalised correlation of the template at each frame of the left channel in [at, stop).
    with open(path, 'rb') as f:
        f.seek(at)
        raw = f.read(stop - at)
    s = np.frombuffer(raw[:len(raw) // 4 * 4], dtype='<i2')[channel::2].astype(np.float64)
    if len(s) < n: return -1, 0.0
    m = 1 << int(np.ceil(np.log2(len(s) + n)))
    c = np.fft.irfft(np.fft.rfft(s, m) * np.conj(np.fft.rfft(tmpl, m)), m)[:len(s) - n + 1]
    sq = np.concatenate(([0.0], np.cumsum(s * s)))
    energy = sq[n:] - sq[:-n]
    score = np.where(energy > 1e3 * n, c / (tn * np.sqrt(np.maximum(energy, 1e-9))), 0.0)
    i = int(np.argmax(score))
    return at + i * 4, float(score[i])
checked = start  # frames before it have been searched as a template's start
give_up = time.monotonic() + 3 * seconds + 20
while True:
    now = min(size() // 4 * 4, end)
    running = alive()
    if now - checked >= n * 4:
        at, score = best(checked, now)
        if score >= 0.5:
            with wave.open(recording) as w:
                whole = w.getnframes() * 4 * rate // (w.getframerate() * 4)
            print(at, at + n * 4, at + whole // 4 * 4); sys.exit(0)
        checked = now - n * 4 + 4
    if now >= end or not running or time.monotonic() > give_up:
        sys.exit(1)
    time.sleep(0.1)
PY
    ) || return 1
    read -r _ HEARD_END HEARD_DONE <<<"$out"
}

# Waits until the recording last heard has played to its end (a message takes the keys
# pressed while it plays).
wait_played() {
    wait_until '[ "$(file_size "$GAME_AUDIO")" -ge "${HEARD_DONE:-0}" ]' 300
}

# Waits until recording $1 (a path under BUILD, or absolute) is heard in the game's sound
# after HEAR_FROM, within $2 seconds of it (default 15); HEAR_FROM moves past its start, so that
# hearing the next waits for what follows.
hear() {
    local recording=$1
    [ "${recording#/}" != "$recording" ] || recording="$BUILD/$1"
    wait_heard "${GAME_AUDIO:-}" "$recording" "${HEAR_FROM:-0}" "${2:-15}" || return 1
    HEAR_FROM=$HEARD_END
}

# Waits until the command $1 succeeds while the game runs, at most $2 tenths of a second.
wait_until() {
    for _ in $(seq "$2"); do
        eval "$1" && return 0
        kill -0 "$GAME" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits for the game (or child $2) to end, at most $1 tenths of a second; its exit code in
# CODE, or CODE=timeout.
wait_end() {
    local pid=${2:-$GAME}
    CODE=timeout
    for _ in $(seq "$1"); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            CODE=$?
            return
        fi
        sleep 0.1
    done
}

# True once raw sound file $1 carries a sample louder than 300 (waits at most 30 s).
wait_sound() {
    for _ in $(seq 300); do
        [ "$(peak "$1")" -gt 300 ] && return 0
        sleep 0.1
    done
    return 1
}

# Escape pressed in the main menu until the game ends (a press may fall into a message,
# which takes it); its exit code in CODE, or CODE=timeout.
quit_from_main_menu() {
    for _ in $(seq 20); do
        keys Escape
        wait_end 20
        [ "$CODE" != timeout ] && break
    done
}

# Escape in the main menu quits; pressed again while the game runs on.
quit_game() {
    for _ in 1 2 3; do
        keys Escape
        wait_end 40
        [ "$CODE" != timeout ] && return
    done
}

# The settings store with the quick transitions on (no pause, short fades), made before the
# first start; roads that do not test the fades themselves start with it.
quick_transitions() {
    local store="$XDG_CONFIG_HOME/VOD070206/settings.ini"
    mkdir -p "$(dirname "$store")"
    if grep -q '^PQUICK=' "$store" 2>/dev/null; then
        sed -i 's/^PQUICK=.*/PQUICK=1/' "$store"
    elif [ -f "$store" ]; then
        sed -i '/^\[settings\]/a PQUICK=1' "$store"
    else
        printf '[settings]\nPQUICK=1\n' >"$store"
    fi
}

# From the start (the logo playing) to the main menu, its first item said.
to_main_menu() {
    keys F12
    hear system/menu/main/item0.wav 30
}

# Waits until a game is in play: the settings are written as it starts, and Home then says
# the coordinates (every key typed before it was taken).
wait_in_play() {
    wait_until '[ -f "$XDG_CONFIG_HOME/VOD070206/settings.ini" ]' 300 || return 1
    keys Home
    hear sounds/coords.wav 30
}

# From the first start of program $1 (its sound to $2) to an untimed 9x9 game of the first
# level with a 4 typed into the first empty cell of the top row (the keys walk right until a
# cell takes it), every key taken. False when there is no window or the game does not start.
start_game_with_an_entry() {
    start_game "$1" "$2" || return 1
    keys F12 Return Return Return   # the logo cut short; start (untimed), 9x9, the first level
    wait_until '[ -f "$XDG_CONFIG_HOME/VOD070206/settings.ini" ]' 300 || return 1
    keys 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right 4 Right Home
    hear sounds/coords.wav 60
}

# After the game in play was kept at an end it did not choose: the saved game is there and
# decodes (into $WORK/kept.txt), with the 4 typed, and the mark for the next start is there.
check_kept_game() {
    local data="$XDG_DATA_HOME/tavimo" why
    if [ -f "$data/saved.sds" ] && why=$(saved_game_grid "$data/saved.sds" "$WORK/kept.txt"); then
        pass "the game in play was kept as the saved game"
        # A 4 in the player's top row where the givens' top row has an empty cell.
        python3 -c "import sys; r = open(sys.argv[1]).read().split('\n'); \
sys.exit(not any(g == '0' and p == '4' for g, p in zip(r[1], r[10])))" "$WORK/kept.txt" &&
            pass "the kept game holds the entry made" ||
            fail "the kept game lacks the entry made"
    else
        fail "the game in play was lost: ${why:-no saved game}"
    fi
    [ -f "$data/saved.sds.closed" ] && pass "the mark for the next start is there" ||
        fail "no mark for the next start to tell the game was kept"
}

# The kept game resumed with program $1 (its sound to $2): the start says it was kept, main
# menu item 3 resumes it without a refusal, and F7 in it saves the very grid that was kept
# ($WORK/kept.txt). Quits from the main menu.
resume_kept_game() {
    local data="$XDG_DATA_HOME/tavimo" refusals
    refusals=$(grep -c "is not a saved game" "$WORK/game.err" 2>/dev/null)
    start_game "$1" "$2" || { fail "no game window to resume in"; return; }
    wait_heard "$2" "$BUILD/system/alerts/keptonclose.wav" 0 12 &&
        pass "the next start says the game was kept" || fail "the kept game was not told at the next start"
    HEAR_FROM=$HEARD_END
    hear system/menu/main/item0.wav 30
    keys Down Down Down Return Home   # Resume, then the coordinates once in play
    hear sounds/coords.wav 30
    [ "$(grep -c "is not a saved game" "$WORK/game.err" 2>/dev/null)" = "$refusals" ] || fail "the kept game was refused"
    kill -0 "$GAME" 2>/dev/null && pass "the kept game resumes" || fail "the program ended on Resume"
    keys F7
    if wait_until '[ "$data/saved.sds" -nt "$WORK/kept.txt" ]' 300; then
        saved_game_grid "$data/saved.sds" "$WORK/resumed.txt" >/dev/null 2>&1 && cmp -s "$WORK/kept.txt" "$WORK/resumed.txt" &&
            pass "the resumed game holds the entries made before the end" ||
            fail "the resumed game differs from the one kept"
    else
        fail "F7 saved nothing: the kept game did not resume"
    fi
    quit_from_main_menu
}

# Size in bytes of file $1 (0 when missing).
file_size() { [ -e "$1" ] && stat -c %s "$1" || echo 0; }

# Largest absolute sample of raw signed 16-bit stereo file $1 from byte $2 on.
peak() {
    python3 - "$1" "${2:-0}" <<'PY'
import array, os, sys
path, start = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read()[start:] if os.path.exists(path) else b''
samples = array.array('h', data[:len(data) // 2 * 2])
print(max((abs(s) for s in samples), default=0))
PY
}

# Keys typed as a player's keyboard sends them, at $1 presses a second: each an XTest key
# down, held HOLD_MS (default 40), then up, and never less than 20 ms between a release and
# the next press of the same key. The window gets the focus once, before the first key, so
# no per-key round trip spoils the rate. Each press goes to $WORK/keys.log as
# "key down_ms up_ms audio_bytes": times on the monotonic clock, and the size of the file
# $KEYS_AUDIO (when set) as the key went down. Prints the sender's own timing; fails when
# the sender, not the game, broke the pace (a hold outside 30-60 ms, a press more than
# 25 ms late, or a gap under 20 ms).
type_keys() {
    local rate=$1
    shift
    check_message_boxes
    kill -0 "$GAME" 2>/dev/null || return 1
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null
    python3 - "$rate" "${HOLD_MS:-40}" "${KEYS_AUDIO:-}" "$WORK/keys.log" "$@" <<'PY'
import ctypes, os, sys, time
rate, hold, audio, log = float(sys.argv[1]), float(sys.argv[2]) / 1000, sys.argv[3], sys.argv[4]
names = sys.argv[5:]
x = ctypes.cdll.LoadLibrary('libX11.so.6')
xt = ctypes.cdll.LoadLibrary('libXtst.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
# The pace is the sender's to keep on a loaded machine: real-time when allowed, else nicer.
try:
    os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(10))
except (OSError, AttributeError):
    try: os.nice(-10)
    except OSError: pass
d = x.XOpenDisplay(None)
if not d:
    sys.exit("type_keys: cannot open the display")
codes = []
for name in names:
    code = x.XKeysymToKeycode(d, x.XStringToKeysym(name.encode()))
    if not code:
        sys.exit("type_keys: no key for %r" % name)
    codes.append(code)
size = lambda: os.stat(audio).st_size if audio and os.path.exists(audio) else 0
def until(t):
    while True:
        left = t - time.monotonic()
        if left <= 0: return
        time.sleep(left)
def send(code, down):
    xt.XTestFakeKeyEvent(d, code, down, 0)
    x.XSync(d, 0)  # the server has it: the time stamp is when the game can see it
    return time.monotonic()
period = 1 / rate
start = time.monotonic() + 0.02
released = {}
rows = []
for i, (name, code) in enumerate(zip(names, codes)):
    planned = start + i * period
    until(max(planned, released.get(code, 0) + 0.02))
    down = send(code, True)
    at = size()
    until(down + hold)
    up = send(code, False)
    released[code] = up
    rows.append((name, down, up, at, planned))
x.XCloseDisplay(d)
with open(log, 'w') as out:
    for name, down, up, at, _ in rows:
        out.write("%s %.3f %.3f %d\n" % (name, down * 1000, up * 1000, at))
holds = [(up - down) * 1000 for _, down, up, _, _ in rows]
late = [(down - planned) * 1000 for _, down, _, _, planned in rows]
gaps = []
last = {}
for name, down, up, _, _ in rows:
    if name in last: gaps.append((down - last[name]) * 1000)
    last[name] = up
span = rows[-1][1] - rows[0][1] if len(rows) > 1 else 0
pace = "%.1f/s" % ((len(rows) - 1) / span) if span > 0 else "-"
print("sender: %d presses at %s (asked %.1f/s), held %.1f-%.1f ms, up to %.1f ms late, "
      "shortest release-to-press of one key %s ms"
      % (len(rows), pace, rate, min(holds), max(holds), max(late), "%.1f" % min(gaps) if gaps else "-"))
bad = [h for h in holds if not 30 <= h <= 60] + [l for l in late if l > 25] + [g for g in gaps if g < 20]
if bad:
    print("sender: off its own pace (%d times): a lost press may be the sender's, not the game's" % len(bad))
    sys.exit(1)
PY
}

# The saved game $1 decoded into the text file $2: a line "side box level yyyy-mm-dd", then
# the givens row by row (top row first, "0" for an empty cell), then the player's cells row by
# row. Returns 1 (with the reason on stdout) when the file is not a saved game, or when its
# seal (the last 16 bytes: "SEAL", 4, the CRC-32 of the bytes before) does not match.
saved_game_grid() {
    python3 - "$1" "$2" <<'PY'
import datetime, math, struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
if len(data) >= 16 and data[-16:-12] == b'SEAL':
    length, crc = struct.unpack_from('<iI', data, len(data) - 12)
    if length != 4 or crc != zlib.crc32(data[:-16]):
        print("the saved game's seal does not match its bytes"); sys.exit(1)
head = '<idBhhhhh'
if len(data) < struct.calcsize(head):
    print("the saved game is too short"); sys.exit(1)
base, serial, level, upper, box, side, last, cells = struct.unpack_from(head, data, 0)
pos = struct.calcsize(head)
if base != 20070206:
    print("the saved game does not start with its signature"); sys.exit(1)
if side != box * box or cells != side * side or upper != cells or last != side - 1:
    print("the saved game's sizes do not agree: %s" % ((box, side, last, cells, upper),)); sys.exit(1)
day = datetime.date(1899, 12, 30) + datetime.timedelta(days=math.floor(serial))
key = base + day.day * day.month + day.year
given, player = ['0'] * (upper + 1), ['0'] * (upper + 1)
for i in range(upper + 1):
    g, p = struct.unpack_from('<ii', data, pos); pos += 8
    if g: given[i] = chr(g - key + i)
    if p: player[i] = chr(key + i - p)
cell = lambda x, y: x * side + y + 1
with open(sys.argv[2], 'w') as out:
    out.write("%d %d %d %s\n" % (side, box, level, day.isoformat()))
    for grid in (given, player):
        for y in range(side):
            out.write(''.join(grid[cell(x, y)] for x in range(side)) + '\n')
PY
}

# Where the recording $2 (a 16-bit mono WAV) is heard in channel $5 (0 left, 1 right) of the
# captured sound $1 between bytes $3 and $4: prints the byte offset of the best match and its
# normalised correlation (1 is the recording alone, at full volume). Other sounds playing at
# the same time lower the figure but do not move the match.
find_sound() {
    $SOUND_PY - "$@" <<'PY'
import sys, wave
import numpy as np
path, recording, start, end, channel = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
with wave.open(recording) as w:
    if w.getsampwidth() != 2 or w.getnchannels() != 1:
        sys.exit("find_sound: %s is not 16-bit mono" % recording)
    tmpl = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2')[:22050 // 4].astype(np.float64)
start -= start % 4
with open(path, 'rb') as f:
    f.seek(start)
    raw = f.read(max(0, end - start))
sound = np.frombuffer(raw[:len(raw) // 4 * 4], dtype='<i2')[channel::2].astype(np.float64)
n = len(tmpl)  # its first quarter second says where it is
if len(sound) < n or n == 0:
    print("-1 0"); sys.exit()
m = 1 << int(np.ceil(np.log2(len(sound) + n)))
c = np.fft.irfft(np.fft.rfft(sound, m) * np.conj(np.fft.rfft(tmpl, m)), m)[:len(sound) - n + 1]
sq = np.concatenate(([0.0], np.cumsum(sound * sound)))
energy = sq[n:] - sq[:-n]
tn = np.sqrt(np.dot(tmpl, tmpl)) or 1.0
score = np.where(energy > 0, c / (tn * np.sqrt(np.maximum(energy, 1e-9))), -2.0)
i = int(np.argmax(score))
print("%d %.3f" % (start + i * 4, score[i]))
PY
}

# A private speech-dispatcher for the game's system speech: its own configuration folder
# and socket (SPEECHD_ADDRESS, exported), and one generic module that "speaks" each text for
# SPEECH_SECONDS (default 0.5) after writing "said|text|time|rate" to $SPEECH_LOG, and
# "end|time" when done: a cut text has no end. Times are seconds of the boot clock, read by
# the shell itself (/proc/uptime, 10 ms steps) so that no process start delays the stamp;
# boot_offset_ms turns the harness's monotonic key times into it.
start_speech_daemon() {
    need_tools speech-dispatcher
    local conf="$WORK/speechd" module
    module=$(ls /usr/lib/speech-dispatcher-modules/sd_generic 2>/dev/null) ||
        { echo "FAIL: speech-dispatcher's generic module (sd_generic) is not installed"; exit 1; }
    mkdir -p "$conf/modules"
    SPEECH_LOG="$WORK/speech.log"
    : >"$SPEECH_LOG"
    cat >"$conf/speechd.conf" <<CONF
LogLevel 3
LogDir "$conf"
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "log" "sd_generic" "log.conf"
DefaultModule log
CONF
    cat >"$conf/modules/log.conf" <<CONF
GenericExecuteSynth "printf 'said|%s|%s|%s|%s\\\\n' \"\$DATA\" \"\$(date +%s.%N)\" \"\$RATE\" \"\$LANGUAGE\" >> $SPEECH_LOG; sleep ${SPEECH_SECONDS:-0.5}; printf 'end|%s\\\\n' \"\$(date +%s.%N)\" >> $SPEECH_LOG"
GenericRateAdd 0
GenericRateMultiply 100
GenericDelimiters "~"
CONF
    # One voice per language the game has a catalog for; $LANGUAGE is the code asked for.
    for lang in en fr de es pt-BR it ru pl nl; do
        printf 'AddVoice "%s" "FEMALE1" "log"\nGenericLanguage "%s" "%s" "utf-8"\n' "$lang" "$lang" "$lang" \
            >>"$conf/modules/log.conf"
    done
    speech-dispatcher -s -C "$conf" -c unix_socket -S "$conf/socket" -t 0 \
        -m "$(dirname "$module")" >>"$conf/daemon.out" 2>&1 &
    SPEECHD=$!
    track_child "$SPEECHD"
    export SPEECHD_ADDRESS="unix_socket:$conf/socket"
    for _ in $(seq 100); do
        [ -S "$conf/socket" ] && return 0
        still_ours "$SPEECHD" || break
        sleep 0.1
    done
    echo "FAIL: the private speech-dispatcher did not start:"
    cat "$conf/daemon.out" "$conf"/*.log 2>/dev/null | tail -20
    exit 1
}

stop_speech_daemon() { stop_child "$SPEECHD" 30; }

# Waits until the daemon has said its last text to the end (or it was cut).
wait_spoken() { wait_until '[ -s "$SPEECH_LOG" ] && tail -n1 "$SPEECH_LOG" | grep -q "^end|"' "${1:-300}"; }

# Milliseconds to add to a time.monotonic() figure (type_keys) to get the module's clock
# (the wall clock, in ns steps).
boot_offset_ms() {
    python3 -c 'import time; print((time.time() - time.monotonic()) * 1000)'
}

# The texts the private daemon was handed since the start, one a line:
# "text|time|rate|cut|language" (cut 1 when no end followed).
speech_texts() {
    python3 - "$SPEECH_LOG" <<'PY'
import sys
rows = []
for line in open(sys.argv[1], encoding='utf-8', errors='replace'):
    parts = line.rstrip('\n').split('|')
    if parts[0] == 'said' and len(parts) >= 4:
        rows.append([parts[1], parts[2], parts[3], 1, parts[4] if len(parts) > 4 else ''])
    elif parts[0] == 'end' and rows:
        rows[-1][3] = 0
for r in rows:
    print('|'.join(str(x) for x in r))
PY
}

# --- Windows programs under wine, in a prefix of the road's own ($WORK/wine): made once
# with wineboot, its server kept up between the starts of the road's programs and ended
# with the road. A UTF-8 locale, so that wine maps names outside ASCII as Windows sees them.
start_wine() {
    need_tools wine wineboot wineserver winepath
    export WINEPREFIX="$WORK/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
    WINE_STARTED=1
    # Wine's own hidden window of every program is no message box.
    OWN_WINDOWS="${OWN_WINDOWS:-} Default IME"
    wineboot -i >>"$WORK/wine.log" 2>&1 || { echo "FAIL: wineboot -i failed:"; cat "$WORK/wine.log"; exit 1; }
    wineserver -p >>"$WORK/wine.log" 2>&1
    # The player's folders as the program sees them, and where they are on this side.
    local roaming
    roaming=$(wine cmd /c echo %APPDATA% 2>>"$WORK/wine.log" | tr -d '\r')
    APPDATA_UNIX=$(winepath -u "$roaming" 2>>"$WORK/wine.log")
    APPDATA_UNIX=${APPDATA_UNIX%/}
    [ -n "$roaming" ] && [ -d "$APPDATA_UNIX" ] ||
        { echo "FAIL: wine gives no %APPDATA% (\"$roaming\")"; cat "$WORK/wine.log"; exit 1; }
}

# The Windows path (Z:\...) of the file or folder $1 of this side.
windows_path() { winepath -w "$1" 2>>"$WORK/wine.log"; }

# Starts the Windows program $1 under wine, writing its sound to $2 (SDL's disk driver, at
# its Windows path) and drawing with SDL's Windows video driver on our display; no wait.
spawn_windows_game() {
    SDL_VIDEODRIVER=windows SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$(windows_path "$2")" \
        wine "$1" >>"$WORK/game.out" 2>>"$WORK/game.err" &
    GAME=$!
    GAME_AUDIO=$2
    HEAR_FROM=0   # a new game's sound: heard from its start
    track_child "$GAME"
}
