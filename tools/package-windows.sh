#!/usr/bin/env bash
# Cross-builds the Windows ZIP kelmo-VERSION-windows-x86_64.zip and the installer
# kelmo-VERSION-setup.exe in the windows preset's build folder (or BUILD), configuring it
# first when it is new, and prints their paths.
#   tools/package-windows.sh [BUILD]    (default: build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/windows}
bash tools/install-deps.sh >&2
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DKELMO_SDL=OFF >&2
fi
cmake --build "$build" --target kelmo kelmo-world kelmo_font kelmo_demo_world kelmo_installer >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/kelmo-$version-windows-x86_64.zip
rm -f "$zip"
(cd "$build" && cpack -G ZIP >&2)
[ -f "$zip" ] || { echo "package-windows.sh: cpack wrote no $zip" >&2; exit 1; }
echo "$zip"
echo "$build/kelmo-$version-setup.exe"
