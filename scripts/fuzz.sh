#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the whole engine instrumented for coverage and under
# AddressSanitizer + UndefinedBehaviorSanitizer) in build-fuzz/, then runs each for
# FUZZ_SECONDS (default 60) over its corpus. New inputs go to build-fuzz/corpus/<target>/, a
# crash to build-fuzz/findings/<target>/; keep a mended finding in tests/fuzz/corpus/<entry>/ so
# every build replays it. Usage: make fuzz [FUZZ_SECONDS=N] [FUZZ_TARGETS="png ogg"]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
entries=${FUZZ_TARGETS:-"config_loader layout spriteSheet particles armature settings script png ogg"}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=pointer-overflow -fno-omit-frame-pointer"
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake --preset dev -B build-fuzz -DPOMERLE_FUZZ=ON -DPOMERLE_WERROR=OFF \
    -DPOMERLE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    >/dev/null
fi
targets=()
for e in $entries; do targets+=("fuzz_$e"); done
echo "fuzz: building ${targets[*]}"
cmake --build build-fuzz --target "${targets[@]}" -- -j"${JOBS:-$(nproc)}" >/dev/null
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
status=0
summary=()
for e in $entries; do
  seeds=tests/fuzz/corpus/$e
  [ "$e" = config_loader ] && seeds=tests/fixtures/config/Config
  corpus=build-fuzz/corpus/$e findings=build-fuzz/findings/$e log=build-fuzz/fuzz-$e.log
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $e for ${seconds}s"
  if build-fuzz/tests/fuzz/fuzz_"$e" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1; then
    result=clean
  else
    result="FINDING (see $log and $findings/)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  summary+=("$(printf '%-14s %12s executions  %s' "$e" "$runs" "$result")")
done
echo "fuzz: summary"
printf '  %s\n' "${summary[@]}"
exit "$status"
