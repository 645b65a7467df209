#!/usr/bin/env bash
# How long the player waits from the last choice of the menus to the first cell of a game:
# from the idle main menu, Enter (start), Enter (9x9), Enter (the first level), then the
# time from the third Enter going down to the first cell (the top left one) heard in the
# captured sound, found by its recording. The stream offset of the key is the size of the
# sound file as it went down (the disk driver writes at the pace of playing, through a
# stdio buffer: the figure may be up to 46 ms long).
#
#   bench/waits.sh typed|slow [quick]
#     typed: the three Enters at 4 a second, as a player who knows the menus types them
#     slow:  each Enter after the menu has finished speaking (4 s, then 3.5 s)
#     quick: with the quick transitions option on (PQUICK=1 in the settings)
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings and
# assets/themes, the theme sounds before packing).
set -u

MODE=${1:-typed}
QUICK=${2:-}
. "$(dirname "$0")/../tests/e2e/lib/harness.sh"
begin_road
[ -d "$BUILD/assets/themes/numbers" ] || { echo "no theme sounds in $BUILD/assets/themes"; exit 1; }
if [ "$QUICK" = quick ]; then
    mkdir -p "$XDG_CONFIG_HOME/VOD070206"
    printf '[settings]\nPQUICK=1\n' >"$XDG_CONFIG_HOME/VOD070206/settings.ini"
fi
AUDIO="$WORK/audio.raw"
audio_at_least() { [ "$(file_size "$AUDIO")" -ge "$1" ]; }

start_game "$PROG/tavimo" "$AUDIO" || { echo "no game window"; exit 1; }
wait_until "audio_at_least $((12 * BYTES_PER_S))" 300 || { echo "the opening did not play"; exit 1; }
if [ "$MODE" = slow ]; then
    type_keys 1 Return >/dev/null
    listen 4
    type_keys 1 Return >/dev/null
    listen 3.5
    KEYS_AUDIO="$AUDIO" type_keys 1 Return
    ENTER_AT=$(awk 'NR == 1 { print $4 }' "$WORK/keys.log")
else
    KEYS_AUDIO="$AUDIO" type_keys 4 Return Return Return
    ENTER_AT=$(awk 'NR == 3 { print $4 }' "$WORK/keys.log")
fi
END=$((ENTER_AT + 14 * BYTES_PER_S))
wait_until "audio_at_least $END" 300 || { echo "the game stopped sounding"; exit 1; }
press F7 0
wait_until 'player_file saved.sds >/dev/null' 150 || { echo "no game to save: a press was lost"; exit 1; }
saved_game_grid "$(player_file saved.sds)" "$WORK/saved.txt" || exit 1
FIRST=$(sed -n 2p "$WORK/saved.txt" | cut -c1)
read -r AT SCORE < <(find_sound "$AUDIO" "$BUILD/assets/themes/numbers/$FIRST.wav" "$ENTER_AT" "$END" 0)
python3 - "$AT" "$ENTER_AT" "$BYTES_PER_S" "$SCORE" "$MODE" "${QUICK:-no quick transitions}" "$BIN" <<'PY'
import sys
at, enter, rate, score = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
if at < 0 or score < 0.3:
    print("the first cell was not found (best match %.2f)" % score); sys.exit(1)
print("%s, %s, %s: the first cell is heard %.2f s after the third Enter (match %.2f)"
      % (sys.argv[7], sys.argv[5], sys.argv[6], (at - enter) / rate, score))
PY
