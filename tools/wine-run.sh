#!/usr/bin/env bash
# Runs a Windows program of the cross-build under Wine, quietly, with the line ends of
# its output made Unix ones so that tests read it as they read the native build's.
#   tools/wine-run.sh [--prefix PREFIX] PROGRAM ARGS...
# --prefix (the build folder's own prefix, which the build and its tests use) runs it in
# PREFIX, made with tools/wine-prefix.sh when it does not exist yet; without it,
# WINEPREFIX chooses.
set -o pipefail
export WINEDEBUG=${WINEDEBUG:--all}
if [ "${1:-}" = --prefix ]; then
  export WINEPREFIX=$2
  shift 2
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # The build's steps run in parallel: one of them makes the prefix. The Wine server it
    # leaves running must not hold the caller's output open.
    flock -o "$WINEPREFIX.lock" bash -c '[ -f "$1/system.reg" ] || bash "$2" "$1"' _ "$WINEPREFIX" \
      "$(dirname "$0")/wine-prefix.sh" </dev/null >/dev/null 2>&1
  fi
fi
wine "$@" 2> >(sed -u 's/\r$//' >&2) | sed -u 's/\r$//'
