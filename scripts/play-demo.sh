#!/usr/bin/env bash
# Plays one demo script headless from a fresh data folder, as `make test` does for every
# demo/*.script: play-demo.sh PROGRAM SCRIPT OUTDIR [pomerle options...]
# Screenshots go to OUTDIR/shots, the data folder is OUTDIR/data.
set -euo pipefail
game=$1 script=$2 out=$3
shift 3
rm -rf "$out"
mkdir -p "$out/shots"
exec "$game" --headless --script "$script" --shots "$out/shots" --data-dir "$out/data" "$@"
