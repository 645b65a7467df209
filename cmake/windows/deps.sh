#!/usr/bin/env bash
# Cross-builds SDL2, FreeType and SDL2_ttf for Windows from Debian's source packages into
# DEPS (default build-windows/deps). Done once: a stamp per library skips it next time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deps="$(mkdir -p "${1:-build-windows/deps}" && cd "${1:-build-windows/deps}" && pwd)"
jobs="${JOBS:-2}"
toolchain="$here/mingw-w64.cmake"
src="$deps/src"
mkdir -p "$src"
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo

# deb-src lines made from the machine's own apt sources, with only the type changed.
enable_deb_src() {
  if apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then return; fi
  local f out
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in *tavimo-src*) continue ;; esac
    out="/etc/apt/sources.list.d/tavimo-src-$(basename "$f")"
    sed -E 's/^Types:.*$/Types: deb-src/' "$f" | $SUDO tee "$out" >/dev/null
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    case "$f" in *tavimo-src*) continue ;; esac
    out="/etc/apt/sources.list.d/tavimo-src-$(basename "$f")"
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^([[:space:]]*)deb([[:space:]])/\1deb-src\2/' \
      | $SUDO tee "$out" >/dev/null || true
  done
  # apt may be busy with another install: wait for its lock.
  local i
  for i in $(seq 1 60); do
    $SUDO apt-get update -qq && return
    echo "apt-get update failed, retrying in 10 s"; sleep 10
  done
  return 1
}

# Unpacks Debian's source of PACKAGE into src/, once; prints its folder.
fetch() {
  local pkg="$1" dir
  dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n1)"
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >&2)
    dir="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n1)"
  fi
  [ -n "$dir" ] || { echo "no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

cross() { # NAME SOURCE ARGS...: configure, build and install into DEPS
  local name="$1" source="$2"; shift 2
  [ -f "$deps/.built-$name" ] && return
  echo "== cross-building $name"
  rm -rf "$deps/build/$name"
  cmake -S "$source" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DCMAKE_PREFIX_PATH="$deps" "$@" >"$deps/build-$name.log"
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log"
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log"
  touch "$deps/.built-$name"
}

if [ ! -f "$deps/.built-SDL2_ttf" ]; then
  enable_deb_src
  sdl="$(fetch libsdl2 libsdl2)"
  freetype="$(fetch freetype freetype)"
  ttf="$(fetch libsdl2-ttf libsdl2-ttf)"
fi

# SDL2: the window, events, audio (WASAPI, DirectSound, disk) and what the game uses; no tests.
[ -f "$deps/.built-SDL2" ] || cross SDL2 "$sdl" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=OFF -DSDL_RENDER_D3D=ON -DSDL_HIDAPI=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_VULKAN=OFF
# FreeType with nothing optional: no zlib, PNG, HarfBuzz or Brotli; linked into SDL2_ttf.dll.
[ -f "$deps/.built-freetype" ] || cross freetype "$freetype" -DBUILD_SHARED_LIBS=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
[ -f "$deps/.built-SDL2_ttf" ] || cross SDL2_ttf "$ttf" -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The licences travel with the DLLs.
mkdir -p "$deps/licenses"
[ -n "${sdl:-}" ] && cp "$sdl/LICENSE.txt" "$deps/licenses/SDL2.txt"
[ -n "${ttf:-}" ] && cp "$ttf/LICENSE.txt" "$deps/licenses/SDL2_ttf.txt"
[ -n "${freetype:-}" ] && cp "$freetype/docs/FTL.TXT" "$deps/licenses/FreeType.txt"
echo "deps ready in $deps"
