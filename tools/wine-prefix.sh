#!/usr/bin/env bash
# Makes a fresh Wine prefix PREFIX for the Windows build's tests: Direct3D drawing through
# GDI (the OpenGL renderer stalls the loop on a virtual X server), and the Wine services
# started up front, so that the first program run inside ctest does not hold its pipe open.
#   tools/wine-prefix.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix WINEDEBUG=-all
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f >/dev/null 2>&1
wineserver -w
wineserver -p
wine cmd /c exit 0 >/dev/null 2>&1
