#!/usr/bin/env bash
# Measures the browser page in headless Chromium (KELMO_BROWSER=firefox: Firefox ESR, which
# tells no task times, so without the busy shares): the first visit's bytes and the title
# screen's time after the start of navigation and after the load event, the size of the
# player's .wasm and .js, the main thread's busy share over SECONDS on the still title
# screen, the file selector, the demo world's title board and its game, how late the title
# board's pictures go out behind the 150 ms step grid, the median time from the release of
# Q to the quit prompt on the canvas, and the second visit's title time (from the service
# worker's cache). Prints one line of JSON.
#   tools/measure-web.sh [SECONDS] [NATIVE-BUILD]    (default: 10, build/debug)
# The native build makes the reference pictures and the test worlds; it is built first.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-10}
native=${2:-build/debug}
cmake --build "$native" --target kelmo kelmo-world kelmo_font kelmo_demo_world >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
KELMO_NATIVE_BUILD="$native" node tools/measure-web.mjs "$secs"
