#!/usr/bin/env bash
# Plays the game: in a window when there is a display, else the scripted demo headless.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/host/desktop/pomerle "$@"
fi
mkdir -p build/shots
echo "run: no display; playing the demo headless"
build/host/desktop/pomerle --headless "$@"
