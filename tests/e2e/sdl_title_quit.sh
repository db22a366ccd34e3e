#!/usr/bin/env bash
# End-to-end test of the window build: under Xvfb the player opens its window, shows the
# title screen's banner, and Q then Y end it with exit status 0. Full screen is checked
# without a window manager too: the window must still cover the screen.
# Usage: sdl_title_quit.sh KELMO_EXECUTABLE windowed|fullscreen [--inside WORKDIR]
# (exit 77: skipped)
set -u
kelmo=$1
mode=$2
source "$(dirname "$0")/xvfb_window.sh"
[ "${3:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$mode"

work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# In a sanitizer build, leaks are not checked here: the desktop libraries the window
# loads (D-Bus, the GL driver) keep allocations until the process ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
options=(--seed 1 --dir "$work")
[ "$mode" = windowed ] && options+=(--windowed)
"$kelmo" "${options[@]}" >"$work/out.txt" 2>&1 &
pid=$!

find_window
if [ "$mode" = fullscreen ]; then
  until=$(deadline)
  until [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || [ "$SECONDS" -ge "$until" ]; do
    sleep 0.1
    eval "$(xdotool getwindowgeometry --shell "$wid")"
  done
  [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "full screen window at $X,$Y, $WIDTH x $HEIGHT"
fi

wait_for_banner

quit_with_q_y
echo "PASS ($mode): title banner shown, Q then Y ended the player with status 0"
