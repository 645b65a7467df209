#!/usr/bin/env bash
# The engine beside QQWing's solver (Debian packages qqwing and libqqwing-dev) on the shared
# public puzzle sets, in one run:
#  1. whole processes: `build/solve` against `qqwing --solve` on the same 9x9 input, each
#     set repeated to at least MIN_LINES lines so that the time is well above the clock's
#     grain; CPU seconds (user + system), the best of RUNS runs, and the ratio;
#  2. per puzzle in one process (bench_solve_compare, built by `make bench`): mean, 99th
#     percentile and worst CPU time of each puzzle, both solvers, and the ratios.
#
#   bench/solve_compare.sh [runs]        (default 3)
# Env: SOLVE_BIN (default build/solve), COMPARE_BIN (default build-bench/bench/bench_solve_compare),
#      PUZZLES (default ../shared/puzzles beside the project), MIN_LINES (default 3000),
#      SAVE_OUTPUTS (a folder: each set's `solve` and `solve --complete` output on one copy
#      of the set is kept there as SET.out and SET.complete.out, so that two builds can be
#      compared byte for byte with diff -r).
# "solved" counts the puzzles each program reports solved (of one copy of the set).
set -u

RUNS=${1:-3}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SOLVE=${SOLVE_BIN:-$ROOT/build/solve}
COMPARE=${COMPARE_BIN:-$ROOT/build-bench/bench/bench_solve_compare}
PUZZLES=${PUZZLES:-$ROOT/../shared/puzzles}
MIN_LINES=${MIN_LINES:-3000}

[ -x "$SOLVE" ] || { echo "no solve tool at $SOLVE (build the target solve)"; exit 1; }
[ -d "$PUZZLES" ] || { echo "SKIP: no puzzle sets at $PUZZLES"; exit 0; }
HAVE_QQWING=1
command -v qqwing >/dev/null || { echo "qqwing is not installed: showing Tavimo alone"; HAVE_QQWING=0; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-solve-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# One puzzle a line, 81 or 256 characters, for both programs.
to_lines() {
    case "$1" in
        *pe096*) tr -d '\r' < "$1" | awk '/^Grid/ { if (g != "") print g; g = ""; next } { g = g $0 } END { if (g != "") print g }' ;;
        *exemplars*) tr -d '\r' < "$1" | awk '!/^#/ && length($1) == 81 { print $1 }' ;;
        *) tr -d '\r' < "$1" | awk 'length($0) == 81 || length($0) == 256' ;;
    esac
}

# Best CPU seconds of RUNS runs of a command reading $2; the output of the last run stays in $3.
best_time() {
    local cmd=$1 input=$2 output=$3 best="" t
    for _ in $(seq "$RUNS"); do
        t=$( { /usr/bin/time -f "%U %S" bash -c "$cmd < '$input' > '$output' 2>/dev/null"; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

echo "whole processes: CPU seconds, best of $RUNS runs, each set repeated to at least $MIN_LINES lines"
printf "%-24s %7s %7s | %8s %7s | %8s %7s | %6s\n" "set" "puzzles" "lines" "tavimo" "solved" "qqwing" "solved" "ratio"
all_below=yes
for file in pe096_sudoku.txt qqwing_simple.sdm qqwing_easy.sdm qqwing_intermediate.sdm qqwing_expert.sdm \
            norvig_top95.txt norvig_hardest.txt top1465.sdm exemplars-1.0.txt 16x16_minimal100.txt; do
    [ -f "$PUZZLES/$file" ] || continue
    one="$WORK/$file.one"
    to_lines "$PUZZLES/$file" > "$one"
    count=$(wc -l < "$one")
    [ "$count" -gt 0 ] || continue
    if [ -n "${SAVE_OUTPUTS:-}" ]; then
        mkdir -p "$SAVE_OUTPUTS"
        "$SOLVE" < "$one" > "$SAVE_OUTPUTS/$file.out" 2>&1
        "$SOLVE" --complete < "$one" > "$SAVE_OUTPUTS/$file.complete.out" 2>&1
    fi
    copies=$(( (MIN_LINES + count - 1) / count ))
    input="$WORK/$file.in"
    for _ in $(seq "$copies"); do cat "$one"; done > "$input"
    lines=$(wc -l < "$input")
    t=$(best_time "'$SOLVE'" "$input" "$WORK/t.out")
    solved=$(head -n "$count" "$WORK/t.out" | grep -c '^solved ')
    q="-"; qsolved="-"; ratio="-"
    if [ "$HAVE_QQWING" = 1 ] && [ "$(awk 'NR == 1 { print length($0) }' "$one")" = 81 ]; then
        q=$(best_time "qqwing --solve --one-line" "$input" "$WORK/q.out")
        qsolved=$(head -n "$count" "$WORK/q.out" | grep -cE '^[1-9]{81}$')
        ratio=$(awk -v a="$t" -v b="$q" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
        awk -v r="$ratio" 'BEGIN { exit !(r != "-" && r >= 1.0) }' && all_below=no
    fi
    printf "%-24s %7d %7d | %8s %7s | %8s %7s | %6s\n" "$file" "$count" "$lines" "$t" "$solved" "$q" "$qsolved" "$ratio"
done
[ "$HAVE_QQWING" = 1 ] && echo "whole processes below qqwing on every 9x9 set: $all_below"
echo
if [ -x "$COMPARE" ]; then
    "$COMPARE" "$PUZZLES" 5
else
    echo "no in-process comparison at $COMPARE (make bench builds it with libqqwing-dev)"
fi
