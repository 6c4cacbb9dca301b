#!/usr/bin/env bash
# Plays the game: in a window when there is a usable display, else demo/home.script headless,
# with its screenshots in build/shots/. The demo starts from a fresh install (its own data
# folder), so the user's settings are neither read nor changed. Options go to the program
# (`make run ARGS="--size 768x1024"`).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${POMERLE_BUILD_DIR:-build}
game=$build/host/desktop/pomerle
# The program's exit code when it has no window (see docs/driver.md).
no_window=4
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$game" "$@" || status=$?
  [ "$status" -eq "$no_window" ] || exit "$status"
  echo "run: no usable display; playing demo/home.script headless"
else
  echo "run: no display; playing demo/home.script headless"
fi
shots=$build/shots
data=$build/demo-data
rm -rf "$shots" "$data"
mkdir -p "$shots"
status=0
"$game" --headless --script demo/home.script --shots "$shots" --data-dir "$data" "$@" || status=$?
echo "run: screenshots in $(cd "$shots" && pwd)/"
exit "$status"
