#!/usr/bin/env bash
# Builds the browser page and runs its tests in headless Chromium, then in headless Firefox
# ESR, one file after the other (tools/measure-web.sh measures the page); the reference
# pictures and test worlds come from a native build (default build/debug, built beforehand).
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build/debug}
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
KELMO_NATIVE_BUILD="$native" node --test --test-concurrency=1 tests/web/web_test.mjs tests/web/hands_test.mjs tests/web/app_test.mjs tests/web/link_test.mjs \
  tests/web/editor_test.mjs
KELMO_BROWSER=firefox KELMO_NATIVE_BUILD="$native" node --test --test-concurrency=1 tests/web/web_test.mjs \
  tests/web/hands_test.mjs tests/web/app_test.mjs tests/web/link_test.mjs \
  tests/web/editor_test.mjs
