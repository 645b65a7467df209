#!/usr/bin/env bash
# cmake --install into a fresh prefix: one program folder lib/tavimo with everything the
# game reads, a relative command link in bin, a desktop entry and its icon. The prefix is
# then moved elsewhere and the installed command starts the game, which must sound, keep a
# custom puzzle in the player's data folder, never in its own folder, and
# end with exit 0 on Escape.
#
# Env: TAVIMO_BUILD (the configured and built build folder).
set -u

. "$(dirname "$0")/lib/harness.sh"
need_tools cmake python3

PREFIX="$WORK/prefix"
if ! cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1; then
    cat "$WORK/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi

LIB="$PREFIX/lib/tavimo"
for f in tavimo README.md title.bmp tavimo.dat; do
    [ -f "$LIB/$f" ] && pass "lib/tavimo/$f" || fail "lib/tavimo/$f is missing"
done
[ -x "$LIB/tavimo" ] || fail "lib/tavimo/tavimo is not executable"
cmp -s "$LIB/README.md" "${TAVIMO_SOURCE:-$BUILD/..}/README.md" || fail "the installed README differs from the source"

# The command: a relative link, so the prefix can move.
LINK=$(readlink "$PREFIX/bin/tavimo")
[ "$LINK" = "../lib/tavimo/tavimo" ] && pass "bin/tavimo -> $LINK" || fail "bin/tavimo links to \"$LINK\""

DESKTOP="$PREFIX/share/applications/tavimo.desktop"
if [ -f "$DESKTOP" ]; then
    grep -qx '\[Desktop Entry\]' "$DESKTOP" || fail "the desktop entry has no [Desktop Entry] group"
    grep -qx 'Type=Application' "$DESKTOP" || fail "the desktop entry is not an application"
    grep -qx 'Exec=tavimo' "$DESKTOP" || fail "the desktop entry does not run tavimo"
    ICON=$(sed -n 's/^Icon=//p' "$DESKTOP")
    if [ -n "$ICON" ] && ls "$PREFIX"/share/icons/hicolor/*/apps/"$ICON".* >/dev/null 2>&1; then
        pass "desktop entry with its icon \"$ICON\""
    else
        fail "no icon \"$ICON\" under share/icons/hicolor"
    fi
else
    fail "share/applications/tavimo.desktop is missing"
fi

# A build that makes no recordings installs them only when it borrows another build's.
if [ ! -e "$LIB/themes.des" ]; then
    skip "no recordings were installed; the installed program is not started"
fi
for f in themes.des sounds/invalid.wav system/menu/logo.wav system/menu/main/item0.wav; do
    [ -e "$LIB/$f" ] || fail "lib/tavimo/$f is missing"
done

# Moved as a whole, the installation still runs: the program finds its folder itself.
need_tools Xvfb xdotool xwininfo
mv "$PREFIX" "$WORK/moved"
start_display
if ! start_game "$WORK/moved/bin/tavimo" "$WORK/audio.raw"; then
    fail "the installed program showed no window"
    finish
fi
pass "the installed program shows its window"
wait_sound "$WORK/audio.raw" && pass "it sounds" || fail "the installed program stayed silent"
# A custom puzzle made now goes to the player's data folder, never into the installed one.
# The logo cut short; from the first item up to quit, the options, the keys, the stereo
# demonstration, making a custom puzzle; the grid size; 9x9: an empty grid; done: the puzzle
# is saved and its name spelled.
keys F12 Up Up Up Up Up Return Return Escape
for _ in $(seq 300); do
    ls "$XDG_DATA_HOME"/tavimo/puzzles/*.usp >/dev/null 2>&1 && break
    sleep 0.1
done
PUZZLES=$(ls "$XDG_DATA_HOME"/tavimo/puzzles/*.usp 2>/dev/null)
if [ -n "$PUZZLES" ] && [ "$(file_size $PUZZLES)" = 248 ]; then
    pass "a custom puzzle made in the installed game is in the data folder"
else
    fail "no 248-byte puzzle in $XDG_DATA_HOME/tavimo/puzzles"
fi
[ -e "$WORK/moved/lib/tavimo/puzzles" ] && fail "the game wrote into its installed folder"
hear system/menu/main/item0.wav 60 || fail "the main menu did not open again"
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape in the main menu ended it with exit 0" || fail "after Escape: exit $CODE"
finish
