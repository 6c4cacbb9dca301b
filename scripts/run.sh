#!/usr/bin/env bash
# Plays the game: in a window when there is a display, else demo/home.script headless, with its
# screenshots in build/shots/. The demo starts from a fresh install (its own data folder), so the
# user's settings are neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${POMERLE_BUILD_DIR:-build}
game=$build/host/desktop/pomerle
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
shots=$build/shots
data=$build/demo-data
rm -rf "$shots" "$data"
mkdir -p "$shots"
echo "run: no display; playing demo/home.script headless"
status=0
"$game" --headless --script demo/home.script --shots "$shots" --data-dir "$data" "$@" || status=$?
echo "run: screenshots in $(cd "$shots" && pwd)/"
exit "$status"
