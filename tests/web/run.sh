#!/usr/bin/env bash
# Builds the browser page and runs its tests in headless Chromium, one file after the other
# (both measure idle shares), then the app's tests in headless Firefox ESR; the reference
# pictures and test worlds come from a native build (default build/debug, built beforehand).
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build/debug}
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
KELMO_NATIVE_BUILD="$native" node --test --test-concurrency=1 tests/web/web_test.mjs tests/web/hands_test.mjs tests/web/app_test.mjs
# The page as an app in Firefox ESR too (web_test.mjs reads Chromium's task times throughout).
KELMO_BROWSER=firefox KELMO_NATIVE_BUILD="$native" node --test tests/web/app_test.mjs
