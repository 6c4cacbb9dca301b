#!/usr/bin/env bash
# Plays the seeded monkey (tests/game/e2e/MonkeyTest.cpp) on the real game under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer: MONKEY_EVENTS events (default 100 000) for each of
# MONKEY_SEEDS (default "1 2 3"). A failing seed writes its replay to build-asan/monkey/<seed>.script.
# Usage: make monkey [MONKEY_EVENTS=N] [MONKEY_SEEDS="4 5"]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset asan --target test_game -j "${JOBS:-$(nproc)}" >/dev/null
status=0
for seed in ${MONKEY_SEEDS:-1 2 3}; do
  log=build-asan/monkey-$seed.log
  if POMERLE_MONKEY_SEED=$seed POMERLE_MONKEY_EVENTS=${MONKEY_EVENTS:-100000} \
       build-asan/tests/test_game --gtest_filter='Monkey.*' >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (see $log)"
    status=1
  fi
  echo "$(grep -E '^monkey:' "$log" || echo "monkey: seed $seed") — $result"
done
exit "$status"
