#!/usr/bin/env bash
# Runs a Windows program of the cross-build under Wine, quietly, with the line ends of
# its output made Unix ones so that tests read it as they read the native build's.
# WINEPREFIX chooses the prefix (tools/wine-prefix.sh makes a fresh one).
set -o pipefail
export WINEDEBUG=${WINEDEBUG:--all}
wine "$@" 2> >(sed -u 's/\r$//' >&2) | sed -u 's/\r$//'
