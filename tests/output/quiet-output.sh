#!/usr/bin/env bash
# The build and the test list say only what matters: quiet-output.sh ASSETC CONTENT_LINT SOURCE BUILD
# - the content builder prints its summary and nothing per file,
# - the content check prints one line when all is well,
# - no test is named after the raw bytes of its parameter.
set -euo pipefail
assetc=$1 lint=$2 source=$3 build=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "quiet-output: $*" >&2; exit 1; }

# What they print for the reader (stdout); a sanitized build adds its own report on stderr.
assets=$("$assetc" "$source/assets" "$out/Resources")
[ "$(printf '%s\n' "$assets" | wc -l)" -eq 1 ] || fail "assetc printed more than its summary:"$'\n'"$assets"
[[ $assets == "[assetc] "*" built, 0 up to date" ]] || fail "assetc summary: $assets"

lint=$("$lint" "$build/Resources")
[ "$(printf '%s\n' "$lint" | wc -l)" -eq 1 ] || fail "content-lint printed more than one line:"$'\n'"$lint"
[[ $lint == *": clean"* ]] || fail "content-lint: $lint"

if ctest --test-dir "$build" -N | grep -q 'GetParam()'; then
  fail "test names hold raw parameter values: $(ctest --test-dir "$build" -N | grep -m1 'GetParam()')"
fi
echo "quiet-output: the build and the test list are quiet"
