# Shared pieces of the end-to-end scripts: a work folder cleaned on exit, a private
# program folder, a virtual X display, the game started with its sound written to a file,
# keys held as a player presses them, and reading the captured sound.
# Source it after setting BIN and BUILD; it sets WORK, PROG and FAILURES.

CAPTION="The Ultimate Tavimo V1.0.3"
CAPTION_RE='^The Ultimate Tavimo V1\.0\.3$'

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-e2e-XXXXXX")
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    chmod -R u+w "$WORK" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

FAILURES=0
fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

# Ends the script: PASS, or FAIL with the game's stderr.
finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "--- game stderr"
        cat "$WORK/game.err" 2>/dev/null
        exit 1
    fi
    echo "PASS"
    exit 0
}

# Skips (exit 0) when the build made no recordings.
need_recordings() {
    local need
    for need in themes.des sounds system; do
        if [ ! -e "$1/$need" ]; then
            echo "SKIP: $1/$need is missing; the recordings are not made yet"
            exit 0
        fi
    done
}

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
}

# A private program folder: a copy of the program beside links to the recordings and the
# book, so nothing the game writes lands in the build.
make_program_folder() {
    PROG="$WORK/prog"
    mkdir -p "$PROG"
    cp "$BIN" "$PROG/tavimo"
    local f
    for f in themes.des sounds system title.bmp tavimo.dat; do
        [ -e "$BUILD/$f" ] && ln -s "$BUILD/$f" "$PROG/$f"
    done
    [ -e "$PROG/tavimo.dat" ] || ln -s "${TAVIMO_SOURCE:-$BUILD/..}/assets/tavimo.dat" "$PROG/tavimo.dat"
}

# The display (Xvfb picks a free number) and private per-user folders.
start_display() {
    mkdir -p "$WORK/config" "$WORK/data" "$WORK/run"
    chmod 700 "$WORK/run"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    [ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -n1 "$WORK/display")"
    export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/run"
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk
}

# Starts program $1 writing its sound to $2; waits for its window. GAME and WINDOW set.
start_game() {
    SDL_DISKAUDIOFILE="$2" "$1" >>"$WORK/game.out" 2>>"$WORK/game.err" &
    GAME=$!
    PIDS+=("$GAME")
    WINDOW=""
    for _ in $(seq 100); do
        WINDOW=$(xdotool search --onlyvisible --name "$CAPTION_RE" 2>/dev/null | head -n1)
        [ -n "$WINDOW" ] && return 0
        sleep 0.1
    done
    return 1
}

# Any other named top-level window is a message box of the game: a failure, answered.
check_message_boxes() {
    local id name
    while read -r id name; do
        case "$name" in "$CAPTION" | "") continue ;; esac
        fail "the game showed a message box \"$name\""
        xdotool windowfocus --sync "$id" key Return 2>/dev/null
    done < <(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1 \2/p')
}

# Key $1 held for a fifth of a second, then a pause of $2 seconds. Held rather than tapped:
# a key that cuts an announcement short is still down when the loop that waits polls.
press() {
    check_message_boxes
    kill -0 "$GAME" 2>/dev/null || return
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null
    xdotool keydown "$1"
    sleep 0.2
    xdotool keyup "$1"
    sleep "$2"
}

# Waits for the game to end (at most $1 tenths of a second); its exit code in CODE, or
# CODE=timeout.
wait_end() {
    CODE=timeout
    for _ in $(seq "$1"); do
        if ! kill -0 "$GAME" 2>/dev/null; then
            wait "$GAME"
            CODE=$?
            return
        fi
        sleep 0.1
    done
}

# The player's file $1 where the game keeps it: the program folder, or the data folder.
player_file() {
    local folder
    for folder in "$XDG_DATA_HOME/tavimo" "$PROG"; do
        [ -e "$folder/$1" ] && { echo "$folder/$1"; return 0; }
    done
    return 1
}

# Waits until the command $1 succeeds, at most $2 tenths of a second.
wait_until() {
    for _ in $(seq "$2"); do
        eval "$1" && return 0
        kill -0 "$GAME" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Escape in the main menu quits; pressed again while the game runs on, as a key that comes
# while the menu's loop still fades in is not seen.
quit_game() {
    for _ in 1 2 3; do
        press Escape 0
        wait_end 40
        [ "$CODE" != timeout ] && return
    done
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
