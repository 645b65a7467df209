#!/usr/bin/env bash
# The real program in a real (virtual) X display: its window and caption, sound reaching the
# audio output, keys reaching the game, a second copy that only raises the first, and
# SIGTERM or a close request ending the program cleanly.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road xmessage
OWN_WINDOWS=cover

# Starts a copy writing its sound to $1; its pid goes to GAME.
start_copy() { spawn_game "$PROG/tavimo" "$1"; }

# Windows of the game (by exact caption).
game_windows() { xdotool search --onlyvisible --name "$CAPTION_RE" 2>/dev/null; }

# Colours of a few points of window $1 that only the title picture gives them: the accent
# bar, the background beside the name, an empty cell of the grid.
picture_ok() {
    python3 "$(dirname "$0")/lib/screen.py" expect "$1" 100,2=236,170,60 10,60=18,30,58 365,32=250,248,240
}

# Leftovers of a copy that crashed: a lock file nobody holds and a dead socket.
python3 -c "import os, socket, sys; s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM); s.bind(sys.argv[1])" \
    "$WORK/run/tavimo-$(id -u).sock"
touch "$WORK/run/tavimo-$(id -u).lock"

# 1. The window, its caption and its size.
# The picture shows only while the logo plays: its reader starts first, and looks as soon as
# the window's id is written.
SCREEN_WAIT=5 picture_ok "@$WORK/window.id" >"$WORK/picture" 2>&1 &
PICTURE_READER=$!
track_child "$PICTURE_READER"
start_copy "$WORK/audio1.raw"
FIRST=$GAME
wait_window && echo "$WINDOW" >"$WORK/window.id"
if [ -z "$WINDOW" ]; then
    fail "no window captioned \"$CAPTION\" within 30 s"
    cat "$WORK/game.err"
    exit 1
fi
pass "window captioned \"$CAPTION\""
wait "$PICTURE_READER"
PICTURE=$(cat "$WORK/picture")
[ -z "$PICTURE" ] && pass "window shows the title picture" || fail "title picture: $PICTURE"
SIZE=$(xwininfo -id "$WINDOW" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$SIZE" = "525x240" ] && pass "window is 525x240" || fail "window is $SIZE, not 525x240"

# 2. Sound reaches the output (the logo plays at start-up).
wait_sound "$WORK/audio1.raw" && pass "the audio output carries sound" || fail "the audio output stayed silent"
check_message_boxes

# 3. A second copy ends at once with no window and no sound, and brings the first to the
# front: cover the game window first, then start the copy.
xmessage -name cover -title cover -geometry 700x500+100+100 "covering the game" &
COVER=$!
track_child "$COVER"
for _ in $(seq 50); do top_windows | head -n1 | grep -q " cover$" && break; sleep 0.1; done
top_windows | head -n1 | grep -q " cover$" || fail "could not cover the game window"
start_copy "$WORK/audio2.raw"
SECOND=$GAME
wait_end 300 "$SECOND"
[ "$CODE" = 0 ] && pass "second copy ended with exit 0" || fail "second copy: exit $CODE"
[ -e "$WORK/audio2.raw" ] && fail "second copy opened the audio output"
COUNT=$(game_windows | wc -l)
[ "$COUNT" = 1 ] && pass "still one game window" || fail "$COUNT game windows"
RAISED=0
for _ in $(seq 30); do
    TOP=$(top_windows | head -n1)
    [ "${TOP#* }" = "$CAPTION" ] && { RAISED=1; break; }
    sleep 0.1
done
[ "$RAISED" = 1 ] && pass "second copy brought the first to the front" ||
    fail "the first copy was not raised (top window: $TOP)"
stop_child "$COVER"
kill -0 "$FIRST" 2>/dev/null && pass "first copy still running" || fail "first copy ended"

# 4. Keys reach the game: F12 cuts the logo short, Escape in the main menu quits with 0.
GAME=$FIRST GAME_AUDIO="$WORK/audio1.raw"
keys F12
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape in the main menu ended the program with exit 0" ||
    fail "after Escape: exit $CODE"

# 5. SIGTERM ends the program like a close request, with exit 0.
start_copy "$WORK/audio3.raw"
THIRD=$GAME
if wait_window; then
    signal_game TERM
    wait_end 300 "$THIRD"
    [ "$CODE" = 0 ] && pass "SIGTERM ended the program with exit 0" || fail "after SIGTERM: exit $CODE"
else
    fail "third start showed no window"
fi
# 6. The window manager's close request ends it too.
start_copy "$WORK/audio4.raw"
FOURTH=$GAME
if wait_window; then
    request_close "$WINDOW"
    wait_end 300 "$FOURTH"
    [ "$CODE" = 0 ] && pass "a close request ended the program with exit 0" ||
        fail "after a close request: exit $CODE"
else
    fail "fourth start showed no window"
fi
[ -z "$(ls -A "$WORK/run" | grep -v '\.lock$')" ] || fail "left in the runtime folder: $(ls "$WORK/run")"

finish
