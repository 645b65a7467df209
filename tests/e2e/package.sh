#!/usr/bin/env bash
# The Debian package: built with cpack from the configured build into a private folder,
# its control fields and files checked, lintian run over it (no errors), then unpacked
# into a temporary root with dpkg-deb -x; the game started from that root must show its
# window, play its first sound and end with exit 0 on Escape.
#
# Env: TAVIMO_BUILD (the configured and built build folder).
set -u

. "$(dirname "$0")/lib/harness.sh"
need_tools cpack dpkg-deb dpkg-shlibdeps python3
need_recordings "$BUILD"

if ! cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1; then
    cat "$WORK/cpack.log"
    echo "FAIL: cpack failed"
    exit 1
fi
DEB=$(ls "$WORK"/pkg/tavimo_*.deb 2>/dev/null | head -n1)
[ -n "$DEB" ] || { cat "$WORK/cpack.log"; echo "FAIL: cpack made no tavimo_*.deb"; exit 1; }
pass "built $(basename "$DEB")"

field() { dpkg-deb -f "$DEB" "$1"; }
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] && [ "$(field Version)" = "$VERSION" ] && pass "version $VERSION" \
    || fail "version \"$(field Version)\", the project is \"$VERSION\""
[ "$(field Package)" = tavimo ] || fail "package name \"$(field Package)\""
[ "$(field Section)" = games ] && pass "section games" || fail "section \"$(field Section)\""
DEPENDS=$(field Depends)
# What the program links, and the font it draws with.
for dep in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
    echo "$DEPENDS" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$dep" && pass "depends on $dep" \
        || fail "Depends \"$DEPENDS\" lacks $dep"
done

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT" || { echo "FAIL: dpkg-deb -x failed"; exit 1; }
for f in usr/lib/tavimo/tavimo usr/lib/tavimo/themes.des usr/lib/tavimo/tavimo.dat \
         usr/lib/tavimo/system/menu/logo.wav usr/share/applications/tavimo.desktop \
         usr/share/icons/hicolor/scalable/apps/tavimo.svg usr/share/doc/tavimo/README.md \
         usr/share/doc/tavimo/copyright usr/share/doc/tavimo/changelog.gz usr/share/man/man6/tavimo.6.gz; do
    [ -f "$ROOT/$f" ] || fail "the package lacks /$f"
done
# A game's command is in /usr/games.
[ "$(readlink "$ROOT/usr/games/tavimo")" = ../lib/tavimo/tavimo ] && pass "/usr/games/tavimo links to the program" \
    || fail "/usr/games/tavimo links to \"$(readlink "$ROOT/usr/games/tavimo")\""
cmp -s "$ROOT/usr/share/doc/tavimo/README.md" "${TAVIMO_SOURCE:-$BUILD/..}/README.md" \
    || fail "the packaged player's guide differs from the README"
# Every file and folder belongs to root; nothing but a link is writable by others.
BAD=$(dpkg-deb -c "$DEB" | awk '$2 != "root/root" || (substr($1, 1, 1) != "l" && substr($1, 9, 1) == "w")')
[ -z "$BAD" ] && pass "owned by root, not world-writable" || fail "odd owners or modes: $BAD"

if command -v lintian >/dev/null; then
    lintian --fail-on error "$DEB" >"$WORK/lintian.log" 2>&1
    LINTIAN=$?
    if [ "$LINTIAN" = 0 ] && ! grep -q '^E:' "$WORK/lintian.log"; then
        pass "lintian shows no errors ($(grep -c '^W:' "$WORK/lintian.log") warnings)"
    else
        cat "$WORK/lintian.log"
        fail "lintian found errors"
    fi
else
    fail "lintian is not installed"
fi

# The unpacked game, started through its command link: window, first sound, clean end.
need_tools Xvfb xdotool xwininfo
start_display
if ! start_game "$ROOT/usr/games/tavimo" "$WORK/audio.raw"; then
    fail "the packaged program showed no window"
    finish
fi
pass "the packaged program shows its window"
wait_sound "$WORK/audio.raw" && pass "its first sound plays" || fail "the packaged program stayed silent"
keys F12            # the logo cut short, if it still plays
quit_from_main_menu
[ "$CODE" = 0 ] && pass "Escape in the main menu ended it with exit 0" || fail "after Escape: exit $CODE"
finish
