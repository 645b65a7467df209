#!/usr/bin/env bash
# Letter commands go by the letter on the key in the player's layout. The X server is given
# a German, then a French layout before the game starts; in a fresh game, Ctrl with the key
# labelled Z (where a US keyboard has Y, then W) must undo: "Nothing to undo" is heard, not
# "Nothing to redo", which the key in the US Z place would give.
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road setxkbmap
use_private_folders
quick_transitions

for layout in de fr; do
    setxkbmap -display "$DISPLAY" "$layout" 2>>"$WORK/xkb.log" || { skip "no $layout layout for this X server"; }
    AUDIO="$WORK/$layout.raw"
    start_game "$PROG/tavimo" "$AUDIO" || { fail "$layout: no game window"; continue; }
    keys F12 Return Return Return   # the logo cut short; start (untimed), 9x9, the first level
    wait_in_play || fail "$layout: the game did not start"
    MARK=$(file_size "$AUDIO")
    keys ctrl+z
    if wait_heard "$AUDIO" "$BUILD/sounds/noundo.wav" "$MARK" 5; then
        pass "$layout: Ctrl with the key labelled Z undoes (\"Nothing to undo\")"
    else
        heard "$AUDIO" "$BUILD/sounds/noredo.wav" "$MARK" 1 && fail "$layout: Ctrl+Z was read by its place: it redid" ||
            fail "$layout: Ctrl+Z was not answered"
    fi
    stop_game
    rm -f "$XDG_DATA_HOME/tavimo/saved.sds.closed" "$XDG_DATA_HOME/tavimo/saved.sds"
done
setxkbmap -display "$DISPLAY" us 2>/dev/null
finish
