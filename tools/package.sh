#!/usr/bin/env bash
# Builds the Debian package kelmo_VERSION_ARCH.deb in a release build folder, configuring
# the folder first when it is new, and prints the package's path.
#   tools/package.sh [BUILD]    (default: build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
bash tools/install-deps.sh >&2
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
fi
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$type" != Release ]; then
  echo "package.sh: $build is a '$type' build; the package comes from a Release build" >&2
  exit 2
fi
cmake --build "$build" >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/kelmo_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >&2)
[ -f "$deb" ] || { echo "package.sh: cpack wrote no $deb" >&2; exit 1; }
echo "$deb"
