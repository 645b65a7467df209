#!/usr/bin/env bash
# Peak memory and time of the tools on big inputs, measured with /usr/bin/time -v:
#  - makebook --check on a file of SIZE megabytes that is one line (a file given by mistake);
#  - makebook --check on the shipped book four times over, then comment lines up to SIZE MB;
#  - solve on SIZE MB of lines, a few puzzles among lines that are not puzzles.
# Memory should stay that of a small input whatever SIZE is.
#
#   bench/tools_memory.sh [SIZE]      (default 300)
# Env: TAVIMO_BUILD (the folder with makebook and solve, default build/).
set -u

SIZE=${1:-300}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TAVIMO_BUILD:-$ROOT/build}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-memory-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 143' TERM INT

# Runs "$@" with its output thrown away; prints peak kB, seconds and the exit code.
measure() {
    /usr/bin/time -f "%M %e %x" -o "$WORK/time.txt" "$@" >/dev/null 2>&1
    # The last line: time puts "Command exited with non-zero status" before it.
    read -r kb s code < <(tail -n1 "$WORK/time.txt")
    printf '%8s kB %8s s  exit %s' "$kb" "$s" "$code"
}

# File $1 grown to $2 MB by appending block file $3 again and again.
fill() {
    local want=$(($2 * 1024 * 1024))
    while [ "$(stat -c %s "$1")" -lt "$want" ]; do cat "$3" >>"$1"; done
    truncate -s "$want" "$1"
}

echo "tools in $BUILD, inputs of $SIZE MB"
head -c $((SIZE * 1024 * 1024)) /dev/zero | tr '\0' 'x' >"$WORK/one-line.dat"
echo "makebook --check, one line:            $(measure "$BUILD/makebook" --check "$WORK/one-line.dat")"
rm -f "$WORK/one-line.dat"

for _ in 1 2 3 4; do cat "$ROOT/assets/tavimo.dat"; done >"$WORK/book.dat"
yes "; a comment line of the book, there to make it long: 0123456789" | head -n 10000 >"$WORK/block"
fill "$WORK/book.dat" "$SIZE" "$WORK/block"
echo "makebook --check, book and comments:   $(measure "$BUILD/makebook" --check "$WORK/book.dat")"
rm -f "$WORK/book.dat"

# A puzzle, then 10000 lines that are not (their last cell is not a symbol).
PUZZLE=308500000091480503040100000069030400000000030402000008520040980904000205000000000
{ echo "$PUZZLE"; yes "${PUZZLE%0}z" | head -n 10000; } >"$WORK/block"
: >"$WORK/lines.txt"
fill "$WORK/lines.txt" "$SIZE" "$WORK/block"
echo "solve, puzzles among bad lines:        $(measure "$BUILD/solve" <"$WORK/lines.txt")"
