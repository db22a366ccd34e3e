#!/usr/bin/env bash
# Installs what is missing, builds the player for the browser into build/web/ and serves
# that folder on 127.0.0.1 (port 8037, or the one given) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web
exec python3 tools/web_server.py --port "${1:-8037}" build/web
