#!/usr/bin/env bash
# Runs every test through CTest, one line a test: CTest's "Start" line before each result is left
# out. A failed test's output follows its line; all of it is in build/Testing/Temporary/LastTest.log.
# Usage: make test [JOBS=N]
set -euo pipefail
cd "$(dirname "$0")/.."
ctest --preset dev -j "${JOBS:-$(nproc)}" | grep --line-buffered -v '^ *Start  *[0-9]*: '
