#!/usr/bin/env bash
# The game built with AddressSanitizer, with the real program: started, the logo cut short,
# Escape in the main menu. It quits with exit 0: nothing of ours is left unfreed (the leak
# check runs at the exit) and no bad access was seen. Leaks inside system libraries are
# suppressed by tests/lsan.supp. Registered in the sanitizer build only.
#
# Env: TAVIMO_BIN (the sanitizer build's program), TAVIMO_BUILD (a program folder with the
# recordings), TAVIMO_SOURCE (the sources).
set -u

. "$(dirname "$0")/lib/harness.sh"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS="suppressions=${TAVIMO_SOURCE:-$ROOT}/tests/lsan.supp:print_suppressions=0"
begin_road

start_game "$PROG/tavimo" "$WORK/audio.raw" || { fail "no game window"; finish; }
keys F12            # the logo cut short; the main menu opens
quit_from_main_menu
[ "$CODE" = 0 ] && pass "the sanitizer build quits from the main menu with exit 0" ||
    fail "the sanitizer build quit with exit $CODE"
grep -q "Sanitizer" "$WORK/game.err" && fail "the sanitizers reported: $(grep -m3 'Sanitizer' "$WORK/game.err")" ||
    pass "no sanitizer report"
[ "$(peak "$WORK/audio.raw")" -gt 300 ] && pass "the captured audio is not silent" || fail "the captured audio is silent"
finish
