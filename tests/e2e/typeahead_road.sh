#!/usr/bin/env bash
# Keys at a player's full speed with the real program, each a key down held 40 ms and up
# (see type_keys), and the sender's own pace checked before blaming the game:
#  1. the main menu at 12 presses a second: Down x16 round to "Options", the quick
#     transitions set on, Escape, Up x10 round to "Quit", Enter. The settings must hold the
#     option and the program must end: every press counted, once, in order.
#  2. with quick transitions on, Enter three times at 4 a second from the main menu (start,
#     9x9, the first level): the first cell must be heard soon after the third Enter
#     (found in the captured sound; the figure is printed, its goal is 1.2 s);
#  3. in that game (basic mode) at 12 presses a second: "1" Right "2" Right ... "8", F7.
#     The saved game must hold each digit in its own cell of the top row;
#  4. typed during the opening, as soon as the window shows: Down x8 round to "Quit",
#     Enter. The program must end.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings and,
# in assets/themes, the theme sounds before packing), TAVIMO_SOURCE (the sources, for the
# puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
THEME_SOUNDS="$BUILD/assets/themes/numbers"
[ -d "$THEME_SOUNDS" ] || { echo "FAIL: no theme sounds before packing in $THEME_SOUNDS"; exit 1; }
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

# Waits until the game has sent $2 bytes of sound to the file $1 (the disk driver writes at
# the pace of playing), at most 60 s.
wait_audio() {
    WAIT_FILE=$1 WAIT_BYTES=$2
    wait_until '[ "$(file_size "$WAIT_FILE")" -ge "$WAIT_BYTES" ]' 600
}

# Bytes of sound from the start to a main menu that waits for keys: the logo, the opening
# ($1 = quick: no pause, a short fade), the menu's title and first item, and a second more.
opening_bytes() {
    python3 - "$BUILD" "$1" "$BYTES_PER_S" <<'PY'
import os, sys, wave
build, quick, rate = sys.argv[1], sys.argv[2] == 'quick', int(sys.argv[3])
def seconds(name):
    with wave.open(os.path.join(build, name)) as w: return w.getnframes() / w.getframerate()
opening = max(seconds('system/menu/tavimo.wav'), 0.3 if quick else 1.0 + 2.85)
total = seconds('system/menu/logo.wav') + opening + seconds('system/menu/main/title.wav') \
    + seconds('system/menu/main/item0.wav') + 1.0
print(int(total * rate) // 4 * 4)
PY
}

# Field $2 (1 = key, 2 = down ms, 3 = up ms, 4 = sound bytes) of the press $1 (from 1) of
# the last type_keys.
key_field() { awk -v n="$1" -v f="$2" 'NR == n { print $f }' "$WORK/keys.log"; }

# 1. The main menu at 12 a second.
AUDIO="$WORK/audio1.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
wait_audio "$AUDIO" "$(opening_bytes slow)" || fail "the opening did not play"
SENDER=ok
type_keys 12 Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down \
    Return Return Down Return Escape Up Up Up Up Up Up Up Up Up Up Return || SENDER=off
wait_end 300
blame() { [ "$SENDER" = ok ] && echo "$1" || echo "$1 (the sender was off its pace)"; }
if grep -qx 'PQUICK=1' "$STORE" 2>/dev/null; then
    pass "Down x16 reached Options and the quick transitions were set on"
else
    fail "$(blame "the quick transitions are not stored on (settings: $(grep PQUICK "$STORE" 2>/dev/null))")"
fi
[ "$CODE" = 0 ] && pass "Up x10 reached Quit: ended with exit 0" ||
    fail "$(blame "after Up x10 and Enter the program did not quit (exit $CODE)")"
[ "$(peak "$AUDIO")" -gt 300 ] && pass "the first run sounded" || fail "the first run was silent"
stop_game

# 2. Typed ahead, quick transitions on (stored by part 1; written here too, so that this
# part stands on its own).
mkdir -p "$(dirname "$STORE")"
grep -q '^\[settings\]' "$STORE" 2>/dev/null || printf '[settings]\n' >"$STORE"
grep -qx 'PQUICK=1' "$STORE" || sed -i 's/^PQUICK=.*//; /^\[settings\]/a PQUICK=1' "$STORE"
AUDIO="$WORK/audio2.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window on the second start"; finish; }
wait_audio "$AUDIO" "$(opening_bytes quick)" || fail "the opening did not play"
SENDER=ok
KEYS_AUDIO="$AUDIO" type_keys 4 Return Return Return || SENDER=off
ENTER_AT=$(key_field 3 4)
# Three seconds of sound after the third Enter, then part 3 starts in that game.
wait_audio "$AUDIO" $((ENTER_AT + 3 * BYTES_PER_S)) || fail "the game stopped sounding after the third Enter"
TYPED_AT=$(file_size "$AUDIO")
wait_until '[ -f "$STORE" ] && grep -q "^PMOD=" "$STORE"' 300 || fail "the game did not start"

# 3. In play at 12 a second, then F7.
SENDER=ok
type_keys 12 1 Right 2 Right 3 Right 4 Right 5 Right 6 Right 7 Right 8 F7 || SENDER=off
if wait_until "player_file saved.sds >/dev/null" 300 && SAVED=$(player_file saved.sds) &&
    saved_game_grid "$SAVED" "$WORK/saved.txt" >"$WORK/saved.err"; then
    RESULT=$(python3 - "$WORK/saved.txt" <<'PY'
import sys
lines = open(sys.argv[1]).read().split('\n')
side = int(lines[0].split()[0])
given, player = lines[1:1 + side], lines[1 + side:1 + 2 * side]
if side != 9:
    print("FAIL the saved game is not 9x9 (%d)" % side); sys.exit()
landed, wrong = 0, []
for x in range(9):
    want = given[0][x] if given[0][x] != '0' else (str(x + 1) if x < 8 else '0')
    if player[0][x] != want: wrong.append("column %d holds %s, not %s" % (x + 1, player[0][x], want))
    landed += x < 8 and given[0][x] == '0'
if any(player[y][x] != given[y][x] for y in range(1, 9) for x in range(9)):
    wrong.append("a cell below the top row changed")
if wrong: print("FAIL " + "; ".join(wrong))
elif landed == 0: print("FAIL the top row's first eight cells are all givens: nothing shows an entry")
else: print("OK every digit is in its own cell: %d entries, %d givens kept" % (landed, 8 - landed))
print("FIRST %s" % given[0][0])
PY
)
    FIRST=""
    while read -r verdict text; do
        case "$verdict" in
            OK) pass "$text" ;;
            FIRST) FIRST=$text ;;
            *) fail "$(blame "$text")" ;;
        esac
    done <<<"$RESULT"
else
    fail "$(blame "F7 wrote no saved game: $(cat "$WORK/saved.err" 2>/dev/null)")"
    FIRST=""
fi

# Back to part 2: the first cell (the top left one: its given, or the empty cell's sound)
# in the sound between the third Enter and the first key of part 3, on the left where
# the first column sounds.
if [ -n "$FIRST" ]; then
    read -r AT SCORE < <(find_sound "$AUDIO" "$THEME_SOUNDS/$FIRST.wav" "$ENTER_AT" "$TYPED_AT" 0)
    if [ "$AT" -ge 0 ] && python3 -c "import sys; sys.exit(float(sys.argv[1]) < 0.3)" "$SCORE"; then
        DELAY=$(python3 -c "import sys; print('%.2f' % ((int(sys.argv[1]) - int(sys.argv[2])) / int(sys.argv[3])))" \
            "$AT" "$ENTER_AT" "$BYTES_PER_S")
        echo "typed ahead: the first cell is heard $DELAY s after the third Enter (goal 1.2 s; match $SCORE)"
        python3 -c "import sys; sys.exit(float(sys.argv[1]) > 3)" "$DELAY" &&
            pass "the first cell came $DELAY s after the third Enter typed ahead" ||
            fail "$(blame "the first cell came $DELAY s after the third Enter, beyond 3 s")"
    else
        fail "the first cell's sound was not found after the third Enter (best match $SCORE)"
    fi
fi
signal_game TERM
wait_end 300
[ "$CODE" = 0 ] && pass "the second run ended with exit 0" || fail "the second run: exit $CODE"
stop_game

# 4. Typed during the opening, as soon as the window shows (the logo playing, quick
# transitions off): Down x8 round to "Quit", Enter. The program must end.
sed -i 's/^PQUICK=.*/PQUICK=0/' "$STORE"
start_game "$PROG/tavimo" "$WORK/audio3.raw" || { fail "no game window on the third start"; finish; }
SENDER=ok
type_keys 12 Down Down Down Down Down Down Down Down Return || SENDER=off
wait_end 300
[ "$CODE" = 0 ] && pass "Down x8 and Enter typed during the opening reached Quit: ended with exit 0" ||
    fail "$(blame "Down x8 and Enter typed during the opening did not quit (exit $CODE)")"
finish
