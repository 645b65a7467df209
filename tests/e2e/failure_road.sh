#!/usr/bin/env bash
# Failures a real desktop produces, with the real program, each heard and nothing of the
# player's lost:
#  1. a saved game an earlier version left beside the program, of random bytes: moved to
#     the data folder at start, refused aloud on Resume, kept byte for byte, the main menu
#     again;
#  2. a full data folder (a small tmpfs): F7 is told "could not be saved" and the game goes
#     on; with room again F7 saves. A custom puzzle is told "could not be stored" and asks to
#     try again; with room again, yes stores it;
#  3. the window's close button during a game: the game is kept as the saved game, the next
#     start says so, and Resume brings back the entry made;
#  4. no sound device: the system's speech service is asked to say so, stderr says so, and
#     the program ends by itself with a failure within 10 s.
# No message box may show at any point. Run on an Xvfb with X fonts, where SDL's boxes
# really show, and with XVFB_FONTS=none on one with the server's built-in fonts only.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none), XVFB_FONTS.
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road speech-dispatcher
quick_transitions
DATA="$XDG_DATA_HOME/tavimo"
ALERTS="$BUILD/system/alerts"

# --- 1. a saved game of random bytes, left beside the program by an earlier version
head -c 3000 /dev/urandom >"$WORK/random.sds"
cp "$WORK/random.sds" "$PROG/saved.sds"
AUDIO="$WORK/audio1.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
wait_until '[ -f "$DATA/saved.sds" ] && [ ! -e "$PROG/saved.sds" ]' 300 &&
    pass "the saved game beside the program was moved to the data folder" ||
    fail "the saved game beside the program was not moved to the data folder"
keys F12 Down Down Down Return   # the logo cut short; resume
wait_heard "$AUDIO" "$ALERTS/notsavedgame.wav" "$HEAR_FROM" 20 &&
    pass "a saved game of random bytes is refused aloud" ||
    fail "\"This is not a saved game\" was not heard"
cmp -s "$WORK/random.sds" "$DATA/saved.sds" && pass "the refused file is kept byte for byte" ||
    fail "the refused file was changed or removed"
HEAR_FROM=$HEARD_END
hear system/menu/main/item0.wav 30 || fail "the main menu did not come back after the refusal"
kill -0 "$GAME" 2>/dev/null && pass "the game goes on after the refusal" || fail "the game ended on a bad saved game"
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape in the main menu then quits (exit 0)" || fail "quitting after the refusal: exit $CODE"
rm -f "$DATA/saved.sds"

# --- 2. a full data folder
if mount -t tmpfs -o size=256k tavimo-full "$XDG_DATA_HOME" 2>/dev/null; then
    MOUNTED=1
    trap 'umount "$XDG_DATA_HOME" 2>/dev/null; cleanup' EXIT
    mkdir -p "$DATA"
    dd if=/dev/zero of="$XDG_DATA_HOME/filler" bs=4k 2>/dev/null
    AUDIO="$WORK/audio2.raw"
    start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
    keys F12 Return Return Return   # start: untimed, 9x9, the first level
    wait_in_play || fail "the game did not start"
    keys F7
    wait_heard "$AUDIO" "$ALERTS/notsaved.wav" "$HEAR_FROM" 6 &&
        pass "F7 on a full disk is told \"could not be saved\"" || fail "the failed save was not heard"
    [ -e "$DATA/saved.sds" ] && fail "a saved game was left on a full disk" ||
        pass "no broken saved game is left"
    ls -A "$DATA" | grep -q '^\.' && fail "a temporary file was left: $(ls -A "$DATA")"
    rm -f "$XDG_DATA_HOME/filler"
    wait_played         # the message takes the keys pressed while it plays
    keys F7
    wait_until '[ -f "$DATA/saved.sds" ]' 300 && pass "with room again F7 saves the game" ||
        fail "F7 did not save once there was room"
    quit_from_main_menu
    rm -f "$DATA/saved.sds" "$DATA/errors.log"

    dd if=/dev/zero of="$XDG_DATA_HOME/filler" bs=4k 2>/dev/null
    AUDIO="$WORK/audio3.raw"
    start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
    keys F12 Down Down Down Down Return Return 5 Home   # make a custom puzzle, 9x9, a 5 typed
    hear sounds/coords.wav 60 || fail "the puzzle being made did not take its keys"
    keys Escape         # the puzzle is stored: it cannot be
    wait_heard "$AUDIO" "$ALERTS/notstored.wav" "$HEAR_FROM" 15 &&
        pass "a custom puzzle on a full disk is told \"could not be stored\"" || fail "the failed store was not heard"
    wait_heard "$AUDIO" "$ALERTS/tryagain.wav" "$HEAR_FROM" 20 &&
        pass "the player is asked to try again" || fail "\"Try to store it again?\" was not heard"
    rm -f "$XDG_DATA_HOME/filler"
    wait_played
    keys Return         # yes
    wait_until 'ls "$DATA"/puzzles/*.usp >/dev/null 2>&1' 300 &&
        pass "yes with room again stores the puzzle kept in memory" || fail "the puzzle was lost"
    PUZZLE=$(ls "$DATA"/puzzles/*.usp 2>/dev/null | head -n1)
    [ -n "$PUZZLE" ] && python3 - "$PUZZLE" <<'PY' && pass "the stored puzzle holds the 5 typed" || fail "the stored puzzle is not the one typed"
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(not (len(data) == 248 and data[2:8] == b'\x01\x00' b'0' b'\x01\x00' b'5'))
PY
    HEAR_FROM=$(file_size "$AUDIO")
    hear system/menu/main/item0.wav 60 || fail "the main menu did not come back after storing"
    quit_from_main_menu
    umount "$XDG_DATA_HOME" && MOUNTED=0
    trap cleanup EXIT
else
    echo "SKIP: part 2, a tmpfs cannot be mounted here (needs root)"
fi

# --- 3. the close button during a game, then Resume
start_game_with_an_entry "$PROG/tavimo" "$WORK/audio4.raw" || fail "the game did not start"
request_close "$WINDOW"
wait_end 300
[ "$CODE" = 0 ] && pass "the close button ends the program (exit 0)" || fail "after the close button: exit $CODE"
check_kept_game
resume_kept_game "$PROG/tavimo" "$WORK/audio5.raw"

# --- 4. no sound device: the words go to the player's own speech service, a private daemon
start_speech_daemon
START=$(date +%s%N)
SDL_AUDIODRIVER=no-such-driver "$PROG/tavimo" >"$WORK/nosound.out" 2>"$WORK/nosound.err" &
GAME=$!
track_child "$GAME"
wait_end 120
ELAPSED=$((($(date +%s%N) - START) / 1000000))
[ "$CODE" != timeout ] && [ "$CODE" != 0 ] && [ "$ELAPSED" -le 10000 ] &&
    pass "without a sound device the program ends by itself with exit $CODE after $ELAPSED ms" ||
    fail "without a sound device: exit $CODE after $ELAPSED ms"
grep -qi "^said|.*sound" "$SPEECH_LOG" && pass "the system's speech service was asked to say it: $(grep -m1 '^said|' "$SPEECH_LOG" | cut -d'|' -f2)" ||
    fail "the system's speech service was not asked: $(cat "$SPEECH_LOG")"
stop_speech_daemon
grep -qi "sound" "$WORK/nosound.err" && pass "stderr says it" || fail "stderr is silent about the sound device"

check_message_boxes
finish
