#!/usr/bin/env bash
# The whole solve tool over the shared public puzzle sets, beside QQWing's solver
# (`qqwing --solve`, Debian package qqwing) on the same 9x9 input, in one run.
#
#   bench/solve_compare.sh [runs]        (default 3; the best run of each is shown)
# Env: SOLVE_BIN (default build/solve), PUZZLES (default ../shared/puzzles beside the project).
#
# Times are user + system CPU seconds of the whole process (start-up, reading, solving,
# writing), which the neighbours on a shared machine disturb far less than wall time.
# "solved" counts the puzzles each program reports solved.
set -u

RUNS=${1:-3}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SOLVE=${SOLVE_BIN:-$ROOT/build/solve}
PUZZLES=${PUZZLES:-$ROOT/../shared/puzzles}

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

printf "%-26s %8s | %-22s | %-22s\n" "set" "puzzles" "tavimo solve: s solved" "qqwing --solve: s solved"
total_t=0; total_t9=0; total_q=0
for file in pe096_sudoku.txt qqwing_simple.sdm qqwing_easy.sdm qqwing_intermediate.sdm qqwing_expert.sdm \
            norvig_top95.txt norvig_hardest.txt top1465.sdm exemplars-1.0.txt 16x16_minimal100.txt; do
    [ -f "$PUZZLES/$file" ] || continue
    input="$WORK/$file.in"
    to_lines "$PUZZLES/$file" > "$input"
    count=$(wc -l < "$input")
    t=$(best_time "'$SOLVE'" "$input" "$WORK/t.out")
    solved=$(grep -c '^solved ' "$WORK/t.out")
    total_t=$(awk -v a="$total_t" -v b="$t" 'BEGIN { print a + b }')
    q="-"; qsolved="-"
    if [ "$HAVE_QQWING" = 1 ] && [ "$(awk 'NR == 1 { print length($0) }' "$input")" = 81 ]; then
        q=$(best_time "qqwing --solve --one-line" "$input" "$WORK/q.out")
        qsolved=$(grep -cE '^[1-9]{81}$' "$WORK/q.out")
        total_q=$(awk -v a="$total_q" -v b="$q" 'BEGIN { print a + b }')
        total_t9=$(awk -v a="$total_t9" -v b="$t" 'BEGIN { print a + b }')
    fi
    printf "%-26s %8d | %8s %13s | %8s %13s\n" "$file" "$count" "$t" "$solved" "$q" "$qsolved"
done
printf "%-26s %8s | %8s %13s | %8s\n" "total, sets both solved" "" "$total_t9" "" "$total_q"
printf "%-26s %8s | %8s\n" "total, every set" "" "$total_t"
