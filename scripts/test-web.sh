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
suite() {
  echo "test-web: $1"
  node "tests/web/$1.mjs" "${@:2}" || status=1
}
# shellcheck disable=SC2086
suite demos "$site" build/host/desktop/pomerle "$out" ${TEST_WEB_DEMOS:-}
suite journey "$site" "$out"
suite gate "$site" "$out"
suite reload "$site"
suite offline "$site" "$out"
exit $status
