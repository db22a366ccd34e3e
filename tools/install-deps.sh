#!/usr/bin/env bash
# Installs the Debian packages Kelmo builds, runs and tests with (only those missing).
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libsdl2-dev zlib1g-dev libgtest-dev
          libbenchmark-dev console-data xvfb xdotool tmux python3
          dpkg-dev lintian desktop-file-utils libxml2-utils man-db)
# The tests read the PNG and GIF files the player writes back with these libraries.
packages+=(libpng-dev libgif-dev)
# The Windows build, cross-built and tested under Wine, and its installer.
packages+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev googletest wine wine64 unzip nsis)
# The browser build (brotli precompresses its files) and its tests, in Chromium and in
# Firefox ESR; Node.js comes with most machines already.
packages+=(emscripten node-acorn chromium firefox-esr brotli)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
