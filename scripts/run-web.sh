#!/usr/bin/env bash
# Serves build-web/site on 127.0.0.1 at a free port and prints its address, for a browser on this
# machine. Without a display it plays demo/home.script in headless chromium instead and writes the
# shots to build-web/shots/, as `make run` does.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec node tests/web/serve.mjs build-web/site "${PORT:-0}"
fi
echo "run-web: no display; playing demo/home.script in headless chromium"
rm -rf build-web/shots
mkdir -p build-web/shots
exec node tests/web/play.mjs build-web/site demo/home.script build-web/shots
