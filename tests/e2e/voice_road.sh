#!/usr/bin/env bash
# The player's own voice, with the real program and a private speech-dispatcher whose one
# module writes each text, its time and rate to a file and "speaks" for a second:
#  1. a walk through the main menu comes as texts in order; V and H are one text each, and
#     F9 says the last one again;
#  2. Down x3 typed at 3 a second: three texts in order ending on "Resume the saved game",
#     the first two cut (no end); key to text printed (bench/voice_keys.sh measures it at
#     8 a second, where a loaded machine may drop a text inside the daemon);
#  3. a failure's text ("This is not a saved game.") arrives, and so does a game's start
#     (the mode, the grid, the level, the theme);
#  4. the key describer: F5 says what it does, Escape leaves; the daemon restarted during
#     the options menu: back in the main menu, the words reach the new one;
#  5. PSPEED=3 hands the daemon a higher rate than PSPEED=0;
#  6. the daemon goes away in play: the recorded voice takes over, the player is told;
#  7. no daemon reachable (autospawn off, as a desktop may have it): the recorded voice
#     speaks, and Escape quits with 0.
#
# Env: TAVIMO_BIN, TAVIMO_BUILD, TAVIMO_SOURCE (see the harness).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road speech-dispatcher
SPEECH_SECONDS=0.8 start_speech_daemon
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"
DATA="$XDG_DATA_HOME/tavimo"
mkdir -p "$(dirname "$STORE")" "$DATA"
printf '[settings]\nPVOICE=1\nPQUICK=1\nPSPEED=0\n' >"$STORE"

# Waits (at most $2 tenths of a second) until the daemon has been handed text $1 (after
# text number $3, when given).
wait_text() {
    wait_until "grep '^said|' \"\$SPEECH_LOG\" | tail -n +$((${3:-0} + 1)) | grep -qF -- \"said|$1|\"" "${2:-300}"
}
# Waits until the last text handed over is $1.
wait_last() { wait_until "[ \"\$(last_text)\" = \"$1\" ]" "${2:-300}"; }
last_text() { grep '^said|' "$SPEECH_LOG" | tail -n1 | cut -d'|' -f2; }
# The texts handed over from number $1 on.
texts_from() { speech_texts | tail -n +"$1" | cut -d'|' -f1 | paste -sd'/' -; }
count_texts() { grep -c '^said|' "$SPEECH_LOG"; }

# 1. The opening and the menu's first item, then a walk: Down, Enter into the mode menu.
start_game "$PROG/tavimo" "$WORK/audio1.raw" || { fail "no game window"; finish; }
wait_text "Start a game" || fail "the main menu's first item never reached the daemon"
[ "$(texts_from 1)" = "Tavimo/Main menu/Start a game" ] && pass "the opening came as texts in order" ||
    fail "the opening's texts: $(texts_from 1)"
wait_spoken
MARK=$(($(count_texts) + 1))
keys Down
wait_text "Game mode" 300 $((MARK - 1))
keys Return
wait_text "Untimed game" || fail "the mode menu's item never came"
[ "$(texts_from "$MARK")" = "Game mode/Game mode/Untimed game" ] && pass "Down, Enter: the item, the menu's title, its item" ||
    fail "after Down, Enter: $(texts_from "$MARK")"
keys Escape
wait_last "Start a game"
wait_spoken
# V and H: one text each, the number with its label; F9 says the last one again.
MARK=$(($(count_texts) + 1))
VERSION=${CAPTION##* V}
keys v
wait_text "Version $VERSION" 300 $((MARK - 1)) && pass "V: one text, \"Version $VERSION\"" ||
    fail "after V: $(texts_from "$MARK")"
keys h
wait_text "High score: 0" 300 $((MARK - 1)) || fail "after H: $(texts_from "$MARK")"
keys F9
wait_until "[ \"\$(texts_from $MARK)\" = \"Version $VERSION/High score: 0/High score: 0\" ]" 300 &&
    pass "H: one text with its label, and F9 said it again" || fail "after V, H, F9: $(texts_from "$MARK")"
wait_spoken

# 2. Down x3 at 3 a second, from the first item: each cuts the item before.
MARK=$(($(count_texts) + 1))
KEYS_AUDIO="$WORK/audio1.raw" type_keys 3 Down Down Down || echo "(the sender was off its pace)"
OFFSET=$(boot_offset_ms)
wait_text "Resume the saved game" 300 $((MARK - 1))
wait_spoken
speech_texts | tail -n +"$MARK" >"$WORK/three.txt"
python3 - "$WORK/three.txt" "$WORK/keys.log" "$OFFSET" <<'PY' || FAILURES=$((FAILURES + 1))
import sys
rows = [l.rstrip('\n').split('|') for l in open(sys.argv[1]) if l.strip()]
keys = [float(l.split()[1]) for l in open(sys.argv[2]) if l.strip()]
offset = float(sys.argv[3])
ok = True
texts = [r[0] for r in rows]
want = ["Game mode", "Sound theme", "Resume the saved game"]
if texts != want:
    print("FAIL: Down x3 gave %s, not %s" % (texts, want)); sys.exit(1)
print("ok: Down x3: three texts in order, ending on \"Resume the saved game\"")
cuts = [r[3] for r in rows]
if cuts[:2] == ['1', '1'] and cuts[2] == '0':
    print("ok: the first two were cut, the last heard to its end")
else:
    print("FAIL: cut flags %s (want 1 1 0)" % cuts); ok = False
lat = [float(r[1]) * 1000 - (k + offset) for r, k in zip(rows, keys)]
print("key to text at the module (ms): %s (a figure, not a check: see bench/voice_keys.sh)"
      % ", ".join("%.1f" % x for x in lat))
sys.exit(0 if ok else 1)
PY

# 3. A failure's text: the saved game is not one. Enter on "Resume the saved game".
head -c 300 /dev/urandom >"$DATA/saved.sds"
MARK=$(($(count_texts) + 1))
keys Return
wait_text "This is not a saved game." 400 && pass "the failure's text arrived" ||
    fail "no failure text; after Enter: $(texts_from "$MARK")"
wait_last "Start a game" 400
wait_spoken
# A game's start: Start a game, nine by nine, Easy; the theme's title as the game opens.
MARK=$(($(count_texts) + 1))
keys Return
wait_text "Nine by nine"
keys Return
wait_text "Easy"
keys Return
wait_text "Numbers" 400 && pass "a game's start came as texts: $(texts_from "$MARK")" ||
    fail "the game did not start in words: $(texts_from "$MARK")"
wait_spoken
keys F7   # saved; back to the main menu
wait_last "Start a game" 400

# 4. The key describer: Up x3 from the first item, Enter, F5, Escape.
wait_spoken
MARK=$(($(count_texts) + 1))
keys Up Up Up
keys Return
wait_text "Keys. Press a key to hear what it does. Escape leaves." || fail "the key describer did not open"
keys F5
wait_text "F5: in play, the time left" && pass "the key describer says what F5 does" ||
    fail "the key describer said: $(texts_from "$MARK")"
keys Escape
wait_last "Start a game" &&
    pass "Escape left the key describer for the main menu" || fail "Escape did not leave the describer"

# 4b. The daemon restarted while the options menu is open: back in the main menu, the words
# go to the new daemon.
wait_spoken
keys Up
wait_last "Quit"
keys Up
wait_last "Options"
keys Return
wait_last "Quick transitions"
stop_speech_daemon
rm -f "$WORK/speechd/socket"
SPEECH_SECONDS=0.8 start_speech_daemon   # a fresh log
keys Escape
wait_text "Main menu" && pass "after a restart during a submenu, the main menu speaks through the new daemon" ||
    fail "no words reached the restarted daemon: $(texts_from 1)"
wait_last "Start a game"
quit_game
[ "$CODE" = 0 ] && pass "the first run ended with exit 0" || fail "the first run: exit $CODE"
RATE0=$(speech_texts | head -n1 | cut -d'|' -f3)
stop_game

# 5. The rate of the fastest speech speed.
sed -i 's/^PSPEED=.*/PSPEED=3/' "$STORE"
MARK=$(($(count_texts) + 1))
start_game "$PROG/tavimo" "$WORK/audio2.raw" || { fail "no game window on the second start"; finish; }
wait_until '[ "$(count_texts)" -ge "$MARK" ]' 300
RATE3=$(speech_texts | tail -n +"$MARK" | head -n1 | cut -d'|' -f3)
echo "rate handed to the module: PSPEED=0 $RATE0, PSPEED=3 $RATE3"
python3 -c "import sys; sys.exit(0 if float('$RATE3') > float('$RATE0') else 1)" 2>/dev/null &&
    pass "PSPEED=3 speaks at a higher rate than PSPEED=0" || fail "rates: PSPEED=0 $RATE0, PSPEED=3 $RATE3"

# 6. The daemon goes away in play (none may be started again: autospawn off): the next
# word is the recorded one, the player is told, and the game goes on.
wait_last "Start a game"
wait_spoken
stop_speech_daemon
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf 'DisableAutoSpawn\n' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
keys Down
wait_heard "$WORK/audio2.raw" "$BUILD/system/alerts/nospeech.wav" "$HEAR_FROM" 6 &&
    pass "the daemon gone in play: the player was told, recorded" ||
    fail "the daemon gone in play: \"not available\" was not heard"
quit_from_main_menu
[ "$CODE" = 0 ] && pass "the game went on without its daemon and quit with exit 0" || fail "after the daemon went: exit $CODE"
stop_game

# 7. No daemon from the start.
AUDIO="$WORK/audio3.raw"
start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window without a daemon"; finish; }
T0=$(date +%s.%N)
wait_sound "$AUDIO" && pass "without a daemon the game speaks (recorded)" || fail "silence without a daemon"
# Told first, before the opening: within the first 8 s of sound.
wait_heard "$AUDIO" "$BUILD/system/alerts/nospeech.wav" 0 8 &&
    pass "the player heard that the system speech is not available" ||
    fail "\"The system speech is not available\" was not heard"
grep -q "system speech is not available" "$WORK/game.err" && pass "and stderr says why" ||
    fail "stderr does not say the system speech is missing"
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape quit with exit 0 ($(python3 -c "import time; print('%.1f' % (time.time() - $T0))") s after the window)" ||
    fail "without a daemon: exit $CODE"
finish
