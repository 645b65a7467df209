#!/usr/bin/env bash
# A timed 16x16 game saved with F7 and resumed from the main menu, with the real program:
# the mode menu set to timed, a game started, entries typed along the top row, F7. The saved
# game must be a whole file holding those entries; main menu item 3 resumes it untimed and
# removes it; an entry made after resuming, Escape, "no" to the solution, quit. The lost-game
# log must show the saved grid with the new entry, the settings the untimed mode.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road
quick_transitions
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"

# Waits until player_file $1 exists ($2 = yes) or is gone ($2 = no), at most 30 s.
wait_for_file() {
    for _ in $(seq 300); do
        if player_file "$1" >/dev/null; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
        kill -0 "$GAME" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The entries typed in the timed game: column x of the top row gets the xth symbol key.
TYPED="A1G5B9C3"

start_game "$PROG/tavimo" "$WORK/audio.raw" || { fail "no game window"; finish; }
# The logo cut short; game mode: the mode menu at the untimed mode, timed chosen, the main
# menu again; start (the timed mode is named, the grid size asked), 16x16; from the first
# level round to the last, which gives the fewest symbols.
keys F12 Down Return Down Return Return Down Return Up Return
wait_in_play || fail "the timed game did not start"
ENTRIES=()
for ((i = 0; i < ${#TYPED}; i++)); do
    key=${TYPED:i:1}
    ENTRIES+=("${key,,}")
    [ "$i" -lt $((${#TYPED} - 1)) ] && ENTRIES+=(Right)
done
keys "${ENTRIES[@]}" F7
if wait_for_file saved.sds yes; then
    SAVED=$(player_file saved.sds)
    cp "$SAVED" "$WORK/saved.copy"
    SIZE=$(file_size "$SAVED")
    # The game's 2115 bytes, then the section of the undo history of the entries, then the
    # seal (its CRC is checked where the file is decoded).
    TAG=$(tail -c +2116 "$SAVED" | head -c 4)
    SEAL=$(tail -c 16 "$SAVED" | head -c 4)
    [ "$SIZE" -gt 2131 ] && [ "$TAG" = AIDS ] && [ "$SEAL" = SEAL ] &&
        pass "F7 wrote the saved game, 2115 bytes, the history and the seal" ||
        fail "the saved game has $SIZE bytes, \"$TAG\" after byte 2115 and \"$SEAL\" 16 bytes before its end"
else
    fail "F7 wrote no saved game"
fi

# The saved game decoded: the grid size, the entries typed (a given keeps its symbol), and
# the empty cell nearest the top left corner, where the resumed game gets its entry.
RESUME_AT=""
if [ -f "$WORK/saved.copy" ] && saved_game_grid "$WORK/saved.copy" "$WORK/saved.txt" >"$WORK/saved.err"; then
    RESULT=$(python3 - "$WORK/saved.txt" "$TYPED" "$WORK/saved.grid" <<'PY'
import datetime, sys
path, typed, grid_out = sys.argv[1], sys.argv[2], sys.argv[3]
lines = open(path).read().split('\n')
side, box, level, date = lines[0].split()
side, box = int(side), int(box)
if (box, side) != (4, 16):
    print("FAIL the saved game is not a 16x16 grid: %s" % ((box, side),)); sys.exit()
day = datetime.date.fromisoformat(date)
if day != datetime.date.today() and abs((day - datetime.date.today()).days) > 1:
    print("FAIL the saved game is dated %s" % day); sys.exit()
given, player = lines[1:1 + side], lines[1 + side:1 + 2 * side]
landed = 0
for x, symbol in enumerate(typed):
    want = given[0][x] if given[0][x] != '0' else symbol
    if player[0][x] != want:
        print("FAIL column %d of the top row holds %r, not %r (given %r)" % (x, player[0][x], want, given[0][x])); sys.exit()
    landed += given[0][x] == '0'
if landed == 0:
    print("FAIL every cell typed in was a given: nothing shows the entries were saved"); sys.exit()
if any(given[y][x] != '0' and player[y][x] != given[y][x] for x in range(side) for y in range(side)):
    print("FAIL a given differs from the player's grid in the saved game"); sys.exit()
empty = sorted((x + y, x, y) for x in range(side) for y in range(side) if player[y][x] == '0')
with open(grid_out, 'w') as out:
    for y in range(side):
        out.write(player[y].replace('0', '-') + '\n')
print("OK the saved game holds the %d entries typed in empty cells, the givens and the grid size" % landed)
print("EMPTY %s" % ("%d %d" % empty[0][1:] if empty else ''))
PY
)
    while read -r verdict text; do
        case "$verdict" in
            OK) pass "$text" ;;
            EMPTY) RESUME_AT=$text ;;
            *) fail "$text" ;;
        esac
    done <<<"$RESULT"
elif [ -f "$WORK/saved.copy" ]; then
    fail "$(cat "$WORK/saved.err")"
fi

# Back in the main menu (the saved sound, the game's loop faded out, the menu's loop faded
# in, its name): item 3, resume.
hear system/menu/main/item0.wav 30 || fail "F7 did not lead back to the main menu"
keys Down Down Down Return
wait_in_play || fail "the saved game did not resume"
# Kept while the resumed game is played: a crash now would lose nothing.
player_file saved.sds >/dev/null && pass "the saved game stays while it is played" ||
    fail "resuming removed the saved game"
# An entry in that empty cell: "C".
MOVES=()
if [ -n "$RESUME_AT" ]; then
    read -r X Y <<<"$RESUME_AT"
    for ((i = 0; i < X; i++)); do MOVES+=(Right); done
    for ((i = 0; i < Y; i++)); do MOVES+=(Down); done
    MOVES+=(c)
fi
keys "${MOVES[@]}" Escape   # game over, incomplete (the grid is logged), the solution question
wait_until 'player_file lostgame.log >/dev/null' 300 || fail "giving up the resumed game logged nothing"
hear sounds/sollution.wav 30 || fail "the solution was not offered"
BEFORE=$(stat -c %i "$STORE" 2>/dev/null)
keys Down Return    # no
# The settings are written anew as the game ends; then its loop fades out and the main
# menu's fades in.
wait_until '[ "$(stat -c %i "$STORE" 2>/dev/null)" != "$BEFORE" ]' 300 || fail "the game did not end after \"no\""
wait_for_file saved.sds no && pass "the saved game went when the resumed game ended" ||
    fail "the saved game is still there after the resumed game ended"
hear system/menu/main/item0.wav 30 || fail "the main menu did not open again"
quit_game
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "exit $CODE"

# The resumed game was the saved one: its lost grid is the saved grid with the new entry.
LOG=$(player_file lostgame.log)
if [ -n "$LOG" ] && [ -f "$WORK/saved.grid" ]; then
    if [ -n "$RESUME_AT" ]; then
        python3 - "$WORK/saved.grid" $RESUME_AT >"$WORK/expected.grid" <<'PY'
import sys
rows = open(sys.argv[1]).read().split()
x, y = int(sys.argv[2]), int(sys.argv[3])
rows[y] = rows[y][:x] + 'C' + rows[y][x + 1:]
print('\n'.join(rows))
PY
    else
        cp "$WORK/saved.grid" "$WORK/expected.grid"
    fi
    tr -d '\r' <"$LOG" | sed -n '3,18p' >"$WORK/lost.grid"
    if head -n1 "$LOG" | grep -q "^Game Lost on " && cmp -s "$WORK/expected.grid" "$WORK/lost.grid"; then
        pass "the resumed game was the saved one and took a new entry"
    else
        fail "the lost grid is not the saved grid with the new entry"
        diff "$WORK/expected.grid" "$WORK/lost.grid"
    fi
else
    fail "no lost-game log after the resumed game (or no saved grid to compare)"
fi
grep -qx 'PMOD=0' "$STORE" 2>/dev/null && pass "the resumed game was untimed" ||
    fail "after the resumed game the settings hold $(grep PMOD "$STORE" 2>/dev/null)"
[ "$(peak "$WORK/audio.raw")" -gt 300 ] && pass "the captured audio is not silent" || fail "the captured audio is silent"
finish
