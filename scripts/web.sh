#!/usr/bin/env bash
# Builds the browser version into build-web/site/: the page, the game's JavaScript and
# WebAssembly, the content package, the manifest, the icons and the service worker. The content
# is built by the native tools first (build/Resources), as `make build` does.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
deps=$(bash scripts/deps-web.sh | tail -n1)
export NODE_PATH=/usr/share/nodejs

# The content, with the native tools.
bash scripts/deps.sh >/dev/null
[ -f build/build.ninja ] || cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target resources | grep -v '^\[' || true

# The game, with emcc.
out=build-web/cmake
if [ ! -f "$out/build.ninja" ] || ! grep -q "POMERLE_WEB_DEPS:PATH=$deps\$" "$out/CMakeCache.txt"; then
  mkdir -p build-web
  if ! emcmake cmake -S host/web -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOMERLE_WEB_DEPS="$deps" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >build-web/configure.log 2>&1; then
    cat build-web/configure.log >&2
    exit 1
  fi
fi
cmake --build "$out" -j "$jobs"

# The site.
site=build-web/site
page=host/web/page
rm -rf "$site"
mkdir -p "$site/icons" "$site/fonts"
cp "$page/index.html" "$page/page.css" "$page/page.js" "$page/host.js" "$page/manifest.webmanifest" "$site/"
cp "$out/pomerle.js" "$out/pomerle.wasm" "$site/"
cp build/Resources/Fonts/Comfortaa-Bold.ttf "$site/fonts/"
for size in 192 512; do rsvg-convert -w "$size" -h "$size" "$page/icon.svg" -o "$site/icons/icon-$size.png"; done
python3 /usr/share/emscripten/tools/file_packager.py "$site/pomerle.data" --preload build/Resources@/Resources \
  --js-output="$site/pomerle-data.js" --no-node >/dev/null 2>&1

# The service worker keeps every file but itself; its version changes with any of them.
files=$(cd "$site" && find . -type f | sed 's|^\./||' | sort)
version=$(cd "$site" && sha256sum $files | sha256sum | cut -c1-16)
list=$(printf '"./"'; for f in $files; do printf ', "%s"' "$f"; done)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[$list]|" "$page/sw.js" > "$site/sw.js"

total=0
for f in $files; do total=$((total + $(gzip -9c "$site/$f" | wc -c))); done
echo "web: $site/ version $version, $(echo "$files" | wc -l) files, $((total / 1024)) KiB gzipped"
