#!/usr/bin/env bash
# The browser build's tests in headless chromium (tests/web/): every demo script through the real
# page against the native program's shots, the input journey on a phone and a tablet, the gate,
# the reload test for saved progress and the offline copy. Pictures and logs in build-web/test/.
# TEST_WEB_DEMOS="home popups" plays only those demos.
set -uo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
out=build-web/test
rm -rf "$out"
mkdir -p "$out"
status=0
passed=0
failed=0
# Each suite ends with "…: N passed, N failed"; the counts are added up for the closing line.
suite() {
  echo "test-web: $1"
  node "tests/web/$1.mjs" "${@:2}" | tee "$out/$1.log" || status=1
  local counts
  counts=$(grep -oE '[0-9]+ passed, [0-9]+ failed$' "$out/$1.log" | tail -n1)
  if [ -z "$counts" ]; then
    failed=$((failed + 1))
    status=1
    return
  fi
  passed=$((passed + ${counts%% passed*}))
  failed=$((failed + $(echo "$counts" | sed -E 's/.* ([0-9]+) failed$/\1/')))
}
# shellcheck disable=SC2086
suite demos "$site" build/host/desktop/pomerle "$out" ${TEST_WEB_DEMOS:-}
suite journey "$site" "$out"
suite gate "$site" "$out"
suite reload "$site"
suite offline "$site" "$out"
echo "test-web: $passed passed, $failed failed"
exit $status
