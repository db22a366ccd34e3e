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
# The Windows build, cross-built and tested under Wine in a fresh prefix of its build
# folder's own (the build runs its font tool there too); its automation mode is compared
# with the debug build's.
bash tools/wine-prefix.sh build/windows/wine-prefix
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
WINEPREFIX=$PWD/build/windows/wine-prefix wineserver -k
# The Debian package, from a release build folder of its own, checked without installing it.
bash tools/package.sh build/package >/dev/null
bash tests/install/package_test.sh build/package
# The browser build, played in headless Chromium and Firefox ESR.
bash tests/web/run.sh build/debug
if command -v clang++ >/dev/null && [ -d fuzz ]; then
  bash tools/fuzz.sh 20
fi
