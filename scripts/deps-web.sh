#!/usr/bin/env bash
# Installs what the browser build needs and builds its libraries for WebAssembly once.
#   - Debian packages: emscripten (the compiler), chromium (the tests' browser), dpkg-dev (to
#     unpack source packages).
#   - playwright-core from npm into tests/web/node_modules (it drives Debian's chromium).
#   - SDL2, SDL2_mixer, FreeType, libpng, zlib and tinyxml2 compiled with emcc from Debian's
#     source packages into a cache folder ($POMERLE_WEB_DEPS, by default
#     ~/.cache/pomerle-web/<recipe>), reused by every build and worktree until this script changes.
# Prints the cache folder's path as its last line. Idempotent.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

log() { echo "deps-web: $*" >&2; }

packages=(emscripten chromium dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A Node.js of another source may bring its own npm; Debian's is only wanted where there is none.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    log "missing packages: ${missing[*]}; run with sudo (sudo make web) to install them"
    exit 1
  fi
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >&2
  apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

# Debian's emcc finds its JavaScript helpers (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

if [ ! -d tests/web/node_modules/playwright-core ]; then
  log "installing playwright-core"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
fi

# The cache is named after this script's contents: a changed recipe builds a fresh set.
recipe=$(sha256sum "$0" | cut -c1-12)
cache=${POMERLE_WEB_DEPS:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/pomerle-web/$recipe}
prefix=$cache/prefix
if [ -f "$cache/done" ]; then
  echo "$cache"
  exit 0
fi

started=$(date +%s)
jobs=${JOBS:-$(nproc)}
work=$cache/work
rm -rf "$cache"
mkdir -p "$work/src" "$work/lists" "$prefix"

# The machine's own apt sources as deb-src entries, in a list of our own, so that the system's apt
# set-up stays as it is. One-line lists and deb822 files are both read.
sources=$work/sources.list
{
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -E '^\s*deb\s' | sed -E 's/^\s*deb\s/deb-src /' || true
} > "$sources"
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$file" > "$work/lists/$(basename "$file")"
done
apt_src=(-o Dir::Etc::SourceList="$sources" -o Dir::Etc::SourceParts="$work/lists"
         -o Dir::State::Lists="$work/state" -o Dir::Cache="$work/apt-cache" -o APT::Sandbox::User=root)
mkdir -p "$work/state/partial" "$work/apt-cache/archives/partial"
log "reading the source package lists"
apt-get "${apt_src[@]}" update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
(cd "$work/src" && apt-get "${apt_src[@]}" source -q libsdl2 libsdl2-mixer freetype libpng1.6 zlib tinyxml2) \
  >>"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }

source_dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -Wno-dev)
cmake_build() {  # NAME SOURCE OPTIONS...
  local name=$1 src=$2
  shift 2
  log "building $name"
  if ! { emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" &&
         cmake --build "$work/build-$name" -j "$jobs" && cmake --install "$work/build-$name"; } >"$work/$name.log" 2>&1; then
    tail -n 30 "$work/$name.log" >&2
    log "$name did not build; its whole log is $work/$name.log"
    exit 1
  fi
}

# zlib: Debian's tarball lacks a file its CMake build needs; its sources compile as they are.
log "building zlib"
zsrc=$(source_dir zlib)
cp "$zsrc/zconf.h.in" "$zsrc/zconf.h"
(cd "$zsrc" && for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
   emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$c.c" -o "$work/zlib-$c.o"
 done)
mkdir -p "$prefix/lib" "$prefix/include"
emar rcs "$prefix/lib/libz.a" "$work"/zlib-*.o
cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$prefix/include/"
zlib=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

cmake_build libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib[@]}"
cmake_build freetype "$(source_dir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"
cmake_build tinyxml2 "$(source_dir tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF
cmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_build sdl2-mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

rm -rf "$work"
touch "$cache/done"
log "libraries built in $(( $(date +%s) - started )) s into $cache"
echo "$cache"
