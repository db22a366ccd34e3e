#!/usr/bin/env bash
# Installs what is missing, builds the release player and starts it on the demo world.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/kelmo "$@"
