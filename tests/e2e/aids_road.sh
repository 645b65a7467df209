#!/usr/bin/env bash
# The solving aids with the real program: an untimed 9x9 game is started and saved at once,
# so that its grid can be read, and resumed. In it: notes added and removed in an empty
# cell P, a symbol written into an empty cell E of the same row (taking its note out of P's
# notes), that undone and redone, the counts and a hint asked for, and the game saved. The
# saved game must hold P's notes, E's symbol and the six steps of the history; resumed
# again, the notes key must speak P's notes, and a second save must still hold them.
#
# Env: TAVIMO_BIN (the program), TAVIMO_BUILD (the program folder with the recordings),
# TAVIMO_SOURCE (the sources, for the puzzle book when the build has none).
set -u

. "$(dirname "$0")/lib/harness.sh"
begin_road soxi
quick_transitions
STORE="$XDG_CONFIG_HOME/VOD070206/settings.ini"
AUDIO="$WORK/audio.raw"

# The saved game $1 decoded: "GRID" and 81 characters (cell-number order, 0 empty), then
# "NOTES cell symbols" for every cell with notes, "MODE m", "HISTORY steps position".
decode() {
    python3 - "$1" <<'PY'
import datetime, math, struct, sys
data = open(sys.argv[1], 'rb').read()
base, serial, level, upper, box, side, last, cells = struct.unpack_from('<idBhhhhh', data, 0)
pos = struct.calcsize('<idBhhhhh')
day = datetime.date(1899, 12, 30) + datetime.timedelta(days=math.floor(serial))
key = base + day.day * day.month + day.year
grid = ''
for i in range(upper + 1):
    g, p = struct.unpack_from('<ii', data, pos); pos += 8
    if i: grid += chr(key + i - p) if p else '0'
print('GRID', grid)
(t,) = struct.unpack_from('<i', data, pos); pos += 4
pos += 4 * round((key - t) / 3)
if data[pos:pos + 4] != b'AIDS':  # nothing after the theme, or the seal alone
    print('SECTION none'); sys.exit()
tag, length = struct.unpack_from('<ii', data, pos); pos += 8
payload = bytes(b ^ (((key + 131 * i) >> 3) & 0xFF) for i, b in enumerate(data[pos:pos + length]))
version, mode, count = struct.unpack_from('<BBh', payload, 0)
at = 4
symbols = '123456789'
for n in range(1, count + 1):
    (notes,) = struct.unpack_from('<H', payload, at); at += 2
    if notes: print('NOTES', n, ''.join(s for i, s in enumerate(symbols) if notes >> i & 1))
steps, position = struct.unpack_from('<ii', payload, at)
print('MODE', mode)
print('HISTORY', steps, position)
PY
}

# Presses key $1, waits until the game has said the recordings $3 (under sounds/, one after
# the other) or given up on them, and checks that what it said ($2) sounds like them
# rather than like $4, judged by $5 on
# the capture's loudness in 10 ms frames: "span", the loud span is longer than halfway
# between the loud spans of the two (each word waited for adds a little); "contour", the
# loudness contour of $4 is found in the capture, and better than that of $5.
press_and_hear() {
    local start end result verdict text
    local name
    keys "$1"
    start=$HEAR_FROM
    for name in $3; do hear "sounds/$name" 10 || break; done
    wait_played
    # At least as much sound as the longer of the two to compare with.
    local need=0 want other
    want=$(cd "$BUILD/sounds" && soxi -D $3 | awk '{ t += $1 + 0.02 } END { print t }')
    other=$(cd "$BUILD/sounds" && soxi -D $4 | awk '{ t += $1 + 0.02 } END { print t }')
    need=$(awk -v s="$start" -v a="$want" -v b="$other" -v r="$BYTES_PER_S" \
        'BEGIN { printf "%d", s + (a > b ? a : b) * r + 0.05 * r }')
    wait_until '[ "$(file_size "$AUDIO")" -ge "$need" ]' 300
    end=$(file_size "$AUDIO")
    result=$(python3 - "$AUDIO" "$start" "$end" "$BUILD/sounds" "$3" "$4" "$5" <<'PY'
import array, math, sys
path, start, end, folder, how = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[7]
FRAME = 220
def mono(name):
    d = open(folder + '/' + name, 'rb').read()[44:]
    return array.array('h', d[:len(d) // 2 * 2])
def envelope(s, step=1):
    n = FRAME * step
    return [math.sqrt(sum(v * v for v in s[i:i + n:step]) / FRAME + 1) for i in range(0, len(s) - n, n)]
def template(names):
    out = []
    for name in names.split():
        out += envelope(mono(name)) + [0.0, 0.0]
    return out
data = open(path, 'rb').read()[start - start % 4:end - end % 4]
s = array.array('h', data)
# The louder channel: speech placed to one side is loud there, the loop is on both.
left, right = envelope(s[0::2]), envelope(s[1::2])
got = [max(l, r) for l, r in zip(left, right)]
want, other = template(sys.argv[5]), template(sys.argv[6])
if len(got) < max(len(want), len(other)):
    print("FAIL too little sound captured (%d frames)" % len(got)); sys.exit()
if how == "span":
    # Measured alike on the capture and on the recordings: from the first to the last
    # frame louder than a third of the loudest (a recording's quiet ends do not count).
    def loud_span(e):
        loud = [k for k, v in enumerate(e) if v > 0.3 * max(e)]
        return loud[-1] - loud[0] + 1
    span, it, alt = loud_span(got), loud_span(want), loud_span(other)
    ok = alt < it and span > (it + alt) / 2
    print("OK" if ok else "FAIL", "%d ms of speech, %d ms for it, %d ms for the other" % (span * 10, it * 10, alt * 10))
    sys.exit()
def best(t):
    n = len(t)
    mt = sum(t) / n
    vt = math.sqrt(sum((a - mt) ** 2 for a in t)) or 1
    top = -1
    for k in range(0, len(got) - n + 1):
        w = got[k:k + n]
        mw = sum(w) / n
        vw = math.sqrt(sum((a - mw) ** 2 for a in w)) or 1
        top = max(top, sum((a - mt) * (b - mw) for a, b in zip(t, w)) / (vt * vw))
    return top
a, b = best(want), best(other)
print("OK" if a > 0.6 and a > b else "FAIL", "contour match %.2f against %.2f" % (a, b))
PY
)
    read -r verdict text <<<"$result"
    [ "$verdict" = OK ] && pass "after $1 the game said $2 ($text)" || fail "after $1 the game did not say $2: $text"
}

start_game "$PROG/tavimo" "$AUDIO" || { fail "no game window"; finish; }
keys F12 Return Return Return   # start a game (untimed), 9x9, Easy
wait_in_play || fail "the game did not start"
keys F7
wait_until 'player_file saved.sds >/dev/null' 300 || { fail "F7 wrote no saved game"; finish; }
GRID=$(decode "$(player_file saved.sds)" | sed -n 's/^GRID //p')

# P and E: the first two empty cells of the first row that has two. A is E's answer (so
# the hint finds no wrong entry), B, C and D other symbols for P's notes.
read -r PX EX ROW A B C D <<<"$(python3 - "$GRID" <<'PY'
import sys
g = list(sys.argv[1])
def peers(n):
    x, y = divmod(n, 9)
    return {i * 9 + y for i in range(9)} | {x * 9 + i for i in range(9)} | \
           {(x // 3 * 3 + i // 3) * 9 + y // 3 * 3 + i % 3 for i in range(9)}
def solve():
    for n in range(81):
        if g[n] == '0':
            for d in '123456789':
                if all(g[p] != d for p in peers(n)):
                    g[n] = d
                    if solve(): return True
            g[n] = '0'
            return False
    return True
grid = sys.argv[1]
for y in range(9):
    empty = [x for x in range(9) if grid[x * 9 + y] == '0']
    if len(empty) >= 2:
        solve()
        a = g[empty[1] * 9 + y]
        b, c, d = [s for s in '123456789' if s != a][:3]
        print(empty[0], empty[1], y, a, b, c, d); break
PY
)"
[ -n "$D" ] || { fail "no row with two empty cells in $GRID"; finish; }
pass "the game's grid read from the first save: P at column $PX, E at column $EX (answer $A), row $ROW"

hear system/menu/main/item0.wav 30 || fail "F7 did not lead back to the main menu"

# The keys from column $1 to column $2 along the row.
go_to() {
    local i
    if [ "$2" -gt "$1" ]; then for ((i = $1; i < $2; i++)); do echo Right; done
    else for ((i = $2; i < $1; i++)); do echo Left; done; fi
}
downs() { local i; for ((i = 0; i < $1; i++)); do echo Down; done; }
# Resume (the cursor is top left), to P, note mode: A added, D added, D removed, B added, C
# added: P holds A, B and C.
keys Down Down Down Return $(downs "$ROW") $(go_to 0 "$PX") n "$A" "$D" "$D" "$B" "$C"
sorted() { tr ' ' '\n' <<<"$*" | sort | tr '\n' ' '; }
in_order() { sorted "$@" | sed 's|[0-9]|numbers/&.wav|g'; }
press_and_hear s "notes, $(sorted $A $B $C)" "notes.wav $(in_order $A $B $C)" "nonotes.wav" span
# Symbol mode; E gets A, which leaves P's notes.
keys n $(go_to "$PX" "$EX") "$A"
# Undone: E empty, P holds A and B again; then redone. Each says where, then the cell.
press_and_hear ctrl+z "where the change was" "column.wav numbers/$((EX + 1)).wav row.wav numbers/$((ROW + 1)).wav" "noundo.wav" span
press_and_hear ctrl+y "where the change was" "column.wav numbers/$((EX + 1)).wav row.wav numbers/$((ROW + 1)).wav" "noredo.wav" span
keys t r            # how often A stands in the grid; the empty cells of the row, column and region
press_and_hear h "where a cell can be filled" "column.wav" "hint/wrong.wav" contour
keys F7
wait_until 'player_file saved.sds >/dev/null' 300 || { fail "the second F7 wrote no saved game"; finish; }
P=$((PX * 9 + ROW + 1))
E=$((EX * 9 + ROW + 1))
check_saved() {     # $1: what the save is
    local decoded
    decoded=$(decode "$(player_file saved.sds)")
    local grid=$(sed -n 's/^GRID //p' <<<"$decoded")
    [ "${grid:E-1:1}" = "$A" ] && pass "$1: E holds its $A" || fail "$1: E holds ${grid:E-1:1}, not $A"
    local left=$(tr ' ' '\n' <<<"$B $C" | sort | tr -d '\n')
    grep -qx "NOTES $P $left" <<<"$decoded" && pass "$1: P's notes are $left ($A left them when E got it)" ||
        fail "$1: P's notes are not $left: $(grep NOTES <<<"$decoded")"
    [ "$(grep -c '^NOTES' <<<"$decoded")" = 1 ] || fail "$1: other cells have notes: $(grep NOTES <<<"$decoded")"
    grep -qx "HISTORY 6 6" <<<"$decoded" && pass "$1: six steps kept, all in force" ||
        fail "$1: the history is $(grep -E 'HISTORY|SECTION' <<<"$decoded")"
}
check_saved "the save after the aids"

# Resumed again: S on P says "notes", B and C.
hear system/menu/main/item0.wav 30 || fail "F7 did not lead back to the main menu"
keys Down Down Down Return $(downs "$ROW") $(go_to 0 "$PX")
press_and_hear s "notes, $(sorted $B $C)" "notes.wav $(in_order $B $C)" "nonotes.wav" span
keys F7
wait_until 'player_file saved.sds >/dev/null' 300 || fail "the third F7 wrote no saved game"
check_saved "saved again after resuming"
hear system/menu/main/item0.wav 30 || fail "F7 did not lead back to the main menu"
quit_game
[ "$CODE" = 0 ] && pass "ended with exit 0" || fail "exit $CODE"
finish
