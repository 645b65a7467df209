#!/usr/bin/env bash
# Cross-builds SDL2, FreeType and SDL2_ttf for Windows from Debian's source packages into
# DEPS (default build-windows/deps).
#
# apt runs with a configuration of its own under DEPS/apt: a source list of deb-src lines
# made from the machine's own apt sources, its own package lists and cache. Nothing is
# written under /etc, and the machine's later `apt-get update` fetches what it did before.
#
# Each library has a stamp, DEPS/.built-NAME, holding its source version and the options it
# was built with (and, for SDL2_ttf, the stamps of what it links). A library is fetched and
# built again when its stamp is missing or says something else; the others are left alone.
# A source is unpacked beside its place and moved there whole, so a broken unpack never
# counts as fetched. A failed step prints the end of its log.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
deps="$(mkdir -p "${1:-build-windows/deps}" && cd "${1:-build-windows/deps}" && pwd)"
jobs="${JOBS:-2}"
toolchain="$here/mingw-w64.cmake"
src="$deps/src"
aptdir="$deps/apt"
mkdir -p "$src"

# --- apt of our own
APT_OPTS=(
  -o "Dir::Etc::SourceList=$aptdir/sources.list"
  -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
  -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::Cache=$aptdir/cache"
  -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
  -o "Acquire::Languages=none"
  -o "APT::Sandbox::User=$(id -un)"
)

# deb-src entries made from the machine's own apt sources, with only the type changed.
write_sources() {
  local f
  mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  rm -f "$aptdir/sources.list.d/"*
  : >"$aptdir/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*$/Types: deb-src/' "$f" >"$aptdir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^([[:space:]]*)deb([[:space:]])/\1deb-src\2/' \
      >>"$aptdir/sources.list" || true
  done
}

# The lists are fetched once, or again when the machine's sources changed.
apt_ready=""
prepare_apt() {
  [ -n "$apt_ready" ] && return
  local before=""
  [ -d "$aptdir/sources.list.d" ] && before="$(cat "$aptdir/sources.list" "$aptdir/sources.list.d/"* 2>/dev/null | md5sum)"
  write_sources
  if [ ! -f "$aptdir/lists/.updated" ] ||
     [ "$(cat "$aptdir/sources.list" "$aptdir/sources.list.d/"* 2>/dev/null | md5sum)" != "$before" ]; then
    rm -f "$aptdir/lists/.updated"
    local i
    for i in 1 2 3 4 5; do
      if apt-get "${APT_OPTS[@]}" update -qq >"$aptdir/update.log" 2>&1; then
        touch "$aptdir/lists/.updated"
        break
      fi
      echo "apt-get update of the source lists failed, retrying in 10 s:"; tail -n 5 "$aptdir/update.log"
      sleep 10
    done
    [ -f "$aptdir/lists/.updated" ] || { tail -n 30 "$aptdir/update.log"; exit 1; }
  fi
  apt_ready=1
}

# The version apt would fetch of source package $1 (without the epoch).
source_version() {
  prepare_apt
  local dsc
  dsc="$(apt-get "${APT_OPTS[@]}" source --print-uris -qq "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }')"
  [ -n "$dsc" ] || { echo "no source package $1 in the machine's apt sources" >&2; exit 1; }
  dsc="${dsc%.dsc}"
  echo "${dsc#*_}"
}

# Unpacks source package $1 at version $2 into src/$1-$2, unless there; prints the folder.
fetch() {
  local pkg="$1" version="$2" dir="$src/$1-$2" tmp="$src/.unpacking-$1" got
  if [ ! -d "$dir" ]; then
    rm -rf "$tmp"
    mkdir -p "$tmp"
    if ! (cd "$tmp" && apt-get "${APT_OPTS[@]}" source -qq "$pkg" >"$tmp.log" 2>&1); then
      tail -n 30 "$tmp.log" >&2
      echo "could not fetch the source of $pkg" >&2
      exit 1
    fi
    got="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)"
    [ -n "$got" ] || { tail -n 30 "$tmp.log" >&2; echo "the source of $pkg did not unpack" >&2; exit 1; }
    rm -rf "$dir"
    mv "$got" "$dir"
    rm -rf "$tmp" "$tmp.log"
  fi
  echo "$dir"
}

stamp_of() { cat "$deps/.built-$1" 2>/dev/null || true; }

# NAME PACKAGE WANT ARGS...: configure, build and install NAME into DEPS from the source of
# PACKAGE, unless its stamp already says WANT (version and options).
cross() {
  local name="$1" pkg="$2" want="$3" source log="$deps/build-$1.log"
  shift 3
  if [ "$(stamp_of "$name")" = "$want" ]; then return; fi
  source="$(fetch "$pkg" "${want%%$'\n'*}")"
  echo "== cross-building $name"
  rm -f "$deps/.built-$name"
  [ -z "${PREPARE:-}" ] || "$PREPARE" "$source"
  rm -rf "$deps/build/$name"
  if ! { cmake -S "$source" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
           -DCMAKE_PREFIX_PATH="$deps" "$@" &&
         cmake --build "$deps/build/$name" -j "$jobs" &&
         cmake --install "$deps/build/$name"; } >"$log" 2>&1; then
    echo "cross-building $name failed; the end of $log:"
    tail -n 40 "$log"
    exit 1
  fi
  printf '%s\n' "$want" >"$deps/.built-$name"
}

# What each library is built with. SDL2: only what the game uses (a window drawn through its
# surface, events, audio by WASAPI, DirectSound or to a file, timers, threads, loading of
# system DLLs, the program's folder); no renderer, no input devices but the keyboard.
SDL2_FLAGS=(-DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
  -DSDL_VIDEO=ON -DSDL_EVENTS=ON -DSDL_AUDIO=ON -DSDL_TIMERS=ON -DSDL_THREADS=ON -DSDL_LOADSO=ON
  -DSDL_FILE=ON -DSDL_FILESYSTEM=ON -DSDL_ATOMIC=ON -DSDL_CPUINFO=ON
  -DSDL_RENDER=OFF -DSDL_RENDER_D3D=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_VIRTUAL_JOYSTICK=OFF -DSDL_XINPUT=OFF
  -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON -DSDL_WASAPI=ON -DSDL_DIRECTX=ON)
# FreeType with nothing optional: no zlib, PNG, HarfBuzz or Brotli, and only the modules a
# TrueType font drawn smooth needs (listed in FT_MODULES); linked into SDL2_ttf.dll.
FT_MODULES='FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )'
# The unpacked source is ours: its module list is replaced before each build.
freetype_modules() { printf '%s\n' "$FT_MODULES" >"$1/include/freetype/config/ftmodule.h"; }
FREETYPE_FLAGS=(-DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
SDL2_TTF_FLAGS=(-DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)

# What a stamp holds: the source version on the first line, then the options, the toolchain
# and whatever else changes the result.
want() { # PACKAGE EXTRA ARGS...
  local pkg="$1" extra="$2"
  shift 2
  source_version "$pkg"
  printf '%s\n' "$@"
  md5sum <"$toolchain" | cut -d' ' -f1
  [ -z "$extra" ] || printf '%s\n' "$extra"
}

# The stamps are read before anything is fetched: with every stamp in place and the lists
# fetched once, a re-run neither fetches nor builds.
sdl_want="$(want libsdl2 "" "${SDL2_FLAGS[@]}")"
cross SDL2 libsdl2 "$sdl_want" "${SDL2_FLAGS[@]}"
ft_want="$(want freetype "$FT_MODULES" "${FREETYPE_FLAGS[@]}")"
PREPARE=freetype_modules cross freetype freetype "$ft_want" "${FREETYPE_FLAGS[@]}"
# SDL2_ttf links FreeType in: a FreeType of another version or options makes it anew.
ttf_want="$(want libsdl2-ttf "$(stamp_of freetype | md5sum | cut -d' ' -f1)" "${SDL2_TTF_FLAGS[@]}")"
cross SDL2_ttf libsdl2-ttf "$ttf_want" "${SDL2_TTF_FLAGS[@]}"

# The licences travel with the DLLs.
mkdir -p "$deps/licenses"
cp "$src/libsdl2-${sdl_want%%$'\n'*}/LICENSE.txt" "$deps/licenses/SDL2.txt" 2>/dev/null ||
  cp "$(fetch libsdl2 "${sdl_want%%$'\n'*}")/LICENSE.txt" "$deps/licenses/SDL2.txt"
cp "$src/libsdl2-ttf-${ttf_want%%$'\n'*}/LICENSE.txt" "$deps/licenses/SDL2_ttf.txt" 2>/dev/null ||
  cp "$(fetch libsdl2-ttf "${ttf_want%%$'\n'*}")/LICENSE.txt" "$deps/licenses/SDL2_ttf.txt"
cp "$src/freetype-${ft_want%%$'\n'*}/docs/FTL.TXT" "$deps/licenses/FreeType.txt" 2>/dev/null ||
  cp "$(fetch freetype "${ft_want%%$'\n'*}")/docs/FTL.TXT" "$deps/licenses/FreeType.txt"
echo "deps ready in $deps"
