#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and exits with its status. The server
# picks a free display itself (-displayfd), so that test runs at the same time never
# race for one as xvfb-run -a's guess from the lock files can. XVFB_SCREEN sets the screen
# (default 1024x768x24); XVFB_FBDIR, when set, is where the server keeps its screen file.
# Usage: in_xvfb.sh COMMAND [ARGS...]   (exit 77: Xvfb is not installed)
set -u
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (tools/install-deps.sh installs it)"
  exit 77
fi
dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${XVFB_SCREEN:-1024x768x24}" ${XVFB_FBDIR:+-fbdir "$XVFB_FBDIR"} \
  3>"$dir/display" 2>"$dir/log" &
server=$!
finish() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
until=$((SECONDS + 60))
until read -r number <"$dir/display" 2>/dev/null && [ -n "$number" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$SECONDS" -ge "$until" ]; then
    echo "FAIL: the virtual X server did not start: $(cat "$dir/log")"
    exit 1
  fi
  sleep 0.05
done
DISPLAY=:$number "$@"
