#!/usr/bin/env bash
# Installs what is missing, builds the debug and the sanitizer builds and runs every test,
# then the fuzz targets for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
for preset in debug asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# The Debian package, from a release build folder of its own, checked without installing it.
bash tools/package.sh build/package >/dev/null
bash tests/install/package_test.sh build/package
# The browser build, played in headless Chromium and Firefox ESR.
bash tests/web/run.sh build/debug
if command -v clang++ >/dev/null && [ -d fuzz ]; then
  bash tools/fuzz.sh 20
fi
