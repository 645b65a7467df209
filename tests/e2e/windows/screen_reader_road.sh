#!/usr/bin/env bash
# The Windows game and a screen reader, under wine, with stand-ins built here: wine has no
# screen reader and no SAPI voice. A stand-in of the screen reader's controller client
# (standin/nvda_client.c) sits where the screen reader keeps it in this road's own prefix,
# and a small program sets Windows' "a screen reader runs" flag. Then:
# - the first start, with no settings, speaks the menus through the screen reader, and a key
#   cuts what it says; the choice is stored as the voice "Screen reader" (PVOICE=2), and
#   settings.ini ends its lines with CRLF;
# - the program and its DLLs alone in a folder: the screen reader says that the recordings
#   are missing and that the whole zip should be extracted, and the program ends by itself
#   within 15 s; with neither screen reader nor SAPI voice answering it still ends so.
#
# Env: TAVIMO_ZIP (the release zip), TAVIMO_BUILD (the Linux build's recordings).
set -u

. "$(dirname "$0")/../lib/harness.sh"
need_recordings "$BUILD"
need_tools unzip Xvfb xdpyinfo xdotool xwininfo x86_64-w64-mingw32-gcc
ZIP=${TAVIMO_ZIP:-}
[ -f "$ZIP" ] || { echo "FAIL: no release zip at \"$ZIP\" (make windows)"; exit 1; }
PRESS_HOLD=0.05
STANDIN="$(dirname "$0")/standin"

APP="$WORK/game/$(basename "$ZIP" .zip)"
mkdir -p "$APP"
unzip -q "$ZIP" -d "$APP" || { echo "FAIL: unzip failed"; exit 1; }
x86_64-w64-mingw32-gcc -shared -O1 -o "$WORK/nvdaControllerClient64.dll" "$STANDIN/nvda_client.c" &&
    x86_64-w64-mingw32-gcc -O1 -o "$WORK/set_screen_reader.exe" "$STANDIN/set_screen_reader.c" ||
    { echo "FAIL: the stand-ins do not build"; exit 1; }

start_display
start_wine
STORE="$APPDATA_UNIX/VOD070206/settings.ini"
SPOKEN="$WORK/spoken.txt"
export TAVIMO_STANDIN_LOG
TAVIMO_STANDIN_LOG=$(windows_path "$SPOKEN")

# --- a screen reader runs: its flag set, its client where it keeps it
FLAG=$(wine "$WORK/set_screen_reader.exe" 1 2>>"$WORK/wine.log" | tr -d '\r')
[ "$FLAG" = 1 ] && pass "Windows' screen reader flag is set in this prefix" || fail "the screen reader flag reads \"$FLAG\""
NVDA="$(winepath -u 'C:\Program Files\NVDA' 2>>"$WORK/wine.log")"
mkdir -p "$NVDA" && cp "$WORK/nvdaControllerClient64.dll" "$NVDA/"

AUDIO="$WORK/audio.raw"
spawn_windows_game "$APP/tavimo.exe" "$AUDIO"
wait_window 600 && pass "the window opened" || { fail "no game window under wine"; finish; }
wait_until 'grep -q "^say Tavimo" "$SPOKEN" 2>/dev/null' 300 &&
    pass "the first start speaks through the screen reader: $(head -n1 "$SPOKEN")" ||
    fail "nothing reached the screen reader: $(cat "$SPOKEN" 2>/dev/null)"
wait_until 'grep -q "^say Start a game" "$SPOKEN"' 200 && pass "the main menu's first item is said by it" ||
    fail "the main menu's first item did not reach the screen reader"
keys Down
wait_until 'grep -q "^say Game mode" "$SPOKEN"' 100 && pass "Down is answered in the screen reader's voice" ||
    fail "Down was not answered through the screen reader: $(tail -n3 "$SPOKEN")"
grep -q "^cancel" "$SPOKEN" && pass "the key cut the screen reader's words first" || fail "no key cut the screen reader"
# Options, Voice: its third value, chosen as it stands, stores the choice.
keys Down Down Down Down Down Down
wait_until 'grep -q "^say Options" "$SPOKEN"' 100
keys Return
wait_until 'grep -q "^say Quick transitions" "$SPOKEN"' 100
keys Down Down Down Down
wait_until 'grep -q "^say Voice" "$SPOKEN"' 100 || fail "the option Voice was not reached: $(tail -n3 "$SPOKEN")"
keys Return
wait_until 'grep -q "^say Screen reader" "$SPOKEN"' 100 && pass "the option Voice opens on \"Screen reader\"" ||
    fail "the option Voice does not open on Screen reader: $(tail -n3 "$SPOKEN")"
keys Return
wait_until '[ -f "$STORE" ]' 100 && grep -q "^PVOICE=2"$'\r'"\$" "$STORE" &&
    pass "the voice \"Screen reader\" is stored (PVOICE=2)" || fail "PVOICE=2 not stored: $(cat "$STORE" 2>/dev/null)"
[ -s "$STORE" ] && ! grep -q $'[^\r]$' "$STORE" && pass "settings.ini ends every line with CRLF" ||
    fail "settings.ini has lines without CRLF"
stop_game

# --- the program and its DLLs alone: the recordings are missing
ALONE="$WORK/alone"
mkdir -p "$ALONE" && cp "$APP/tavimo.exe" "$APP"/*.dll "$ALONE/"
# Starts the program alone (its sound into $2) and passes when it ends by itself with exit 1
# within 15 s; $1 says in which case.
ends_alone() {
    local start elapsed
    start=$(date +%s%N)
    spawn_windows_game "$ALONE/tavimo.exe" "$2"
    wait_end 150
    elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$CODE" = 1 ] && pass "$1, the program ended by itself with exit 1 in $elapsed ms" ||
        fail "$1, the program did not end by itself within 15 s (exit $CODE)"
}
: >"$SPOKEN"
ends_alone alone "$WORK/alone.raw"
grep -q "recordings are missing" "$SPOKEN" && grep -q "Extract the whole zip" "$SPOKEN" &&
    pass "the screen reader said what is missing and to extract the whole zip" ||
    fail "the screen reader was not told: $(cat "$SPOKEN")"

# --- no screen reader and no SAPI voice: still ends by itself
rm -f "$NVDA/nvdaControllerClient64.dll"
wine "$WORK/set_screen_reader.exe" 0 >/dev/null 2>>"$WORK/wine.log"
ends_alone "with no voice at all" "$WORK/alone2.raw"
grep -q "recordings are missing" "$APPDATA_UNIX/tavimo/errors.log" &&
    pass "errors.log names the missing recordings" || fail "errors.log lacks the missing recordings"
grep -q $'[^\r]$' "$APPDATA_UNIX/tavimo/errors.log" && fail "errors.log has lines without CRLF" ||
    pass "errors.log ends every line with CRLF"
finish
