#!/usr/bin/env bash
# Contact sheets of the whole game: every screen (the scripts next to this file, each played
# headless from a fresh data folder) at a phone of 540 x 960, a tall phone of 1080 x 2400 and a tablet of
# 1536 x 2048, and every patient in every expression, dressed (layout-preview/previews.sh).
#   tools/shots/shots.sh [BUILD_DIR] [OUT_DIR]      (`make shots` runs it on build/)
# Writes OUT_DIR/<size>/<screen>.png, one sheet per size OUT_DIR/screens-<size>.png, and
# OUT_DIR/patients/ with its sheet patients.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-$build/shots}
game=$build/host/desktop/pomerle
rm -rf "$out"
mkdir -p "$out"

for size in 540x960 1080x2400 1536x2048; do
  for script in "$here"/*.script; do
    name=$(basename "$script" .script)
    data=$(mktemp -d)
    if ! "$game" --headless --size "$size" --script "$script" --shots "$out/$size" --data-dir "$data" >"$out/$name-$size.log" 2>&1; then
      echo "shots: $name at $size stopped: $(tail -1 "$out/$name-$size.log")" >&2
    fi
    rm -rf "$data"
  done
  if command -v montage >/dev/null; then
    # thumbnails 480 high, as wide as the screen's shape
    thumb=$(( 480 * ${size%x*} / ${size#*x} ))x480
    montage -label '%t' -font DejaVu-Sans -pointsize 18 "$out/$size"/*.png -tile 7x -geometry "$thumb+6+6" -background '#f4eef6' \
      "$out/screens-$size.png" || echo "shots: no sheet for $size" >&2
  fi
done
rm -f "$out"/*.log
bash "$here/../layout-preview/previews.sh" "$build" "$out/patients" >/dev/null
echo "shots in $out"
