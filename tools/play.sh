#!/usr/bin/env bash
# Installs what is missing, builds the release player and starts it on the demo world
# (or with the options and world given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
[ $# -eq 0 ] && set -- build/release/demo.zzt
exec build/release/kelmo "$@"
