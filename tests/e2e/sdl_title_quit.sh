#!/usr/bin/env bash
# End-to-end test of the window build: under Xvfb the player opens its window, shows the
# title screen's banner, and Q then Y end it with exit status 0. Full screen is checked
# without a window manager too: the window must still cover the screen. With "altenter" a
# window started with --windowed goes full screen on Alt+Enter, showing the banner there,
# and back to its own size on the next Alt+Enter.
# Usage: sdl_title_quit.sh KELMO_EXECUTABLE windowed|fullscreen|altenter [--inside WORKDIR]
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
[ "$mode" = fullscreen ] || options+=(--windowed)
"$kelmo" "${options[@]}" >"$work/out.txt" 2>&1 &
pid=$!

screen=0,0,1024,768
# geometry is|not GEOMETRY: waits until the window's X,Y,WIDTH,HEIGHT is (or is no longer)
# GEOMETRY, and leaves them set.
geometry() {
  local until
  until=$(deadline)
  while eval "$(xdotool getwindowgeometry --shell "$wid")"
        if [ "$1" = is ]; then [ "$X,$Y,$WIDTH,$HEIGHT" != "$2" ]; else [ "$X,$Y,$WIDTH,$HEIGHT" = "$2" ]; fi; do
    [ "$SECONDS" -lt "$until" ] || fail "the window at $X,$Y, $WIDTH x $HEIGHT (wanted: $1 $2)"
    sleep 0.1
  done
}

find_window
[ "$mode" = fullscreen ] && geometry is $screen
wait_for_banner
if [ "$mode" = altenter ]; then
  window="$X,$Y,$WIDTH,$HEIGHT"
  [ "$window" != $screen ] || fail "--windowed started full screen"
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key alt+Return
  geometry is $screen
  wait_for_banner
  xdotool key alt+Return
  geometry not $screen
  wait_for_banner
fi

quit_with_q_y
echo "PASS ($mode): title banner shown, Q then Y ended the player with status 0"
