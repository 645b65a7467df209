#!/usr/bin/env bash
# make test: the whole suite in stages, each timed. The Windows packages and libraries are
# installed and built beside the Linux stages, at a low priority: those mostly wait (on the
# compiler's link steps, on the game's sound), and the Windows stage needs them only at its
# start. Their log is WIN_DEPS.log; test-windows prints what failed there.
# Usage: suite.sh WIN_DEPS MAKE...
set -u
deps="$1"
shift
stage() { bash "$(dirname "$0")/stage.sh" "$@"; }
beside=""
end() {
    [ -z "$beside" ] || wait "$beside"
    exit "$1"
}

stage "packages for Linux" "$@" deps || end $?
mkdir -p "$(dirname "$deps")"
nice -n 15 "$@" windows-deps >"$deps.log" 2>&1 &
beside=$!
stage "Linux build" "$@" build || end $?
stage "Linux tests" "$@" test-linux || end $?
stage "ASan and UBSan build and tests" "$@" test-asan || end $?
start=$(date +%s)
wait "$beside"
beside=""
echo "== the Windows packages and libraries, beyond the stages above: $(($(date +%s) - start)) s"
stage "Windows build and tests under wine" "$@" test-windows || end $?
