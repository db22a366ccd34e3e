#!/usr/bin/env bash
# End-to-end test of the window's title bar: "Kelmo" until a world is loaded, then the
# world's name after it, whether the world came from the command line or the selector.
# Usage: sdl_window_title.sh KELMO_EXECUTABLE DEMO_WORLD [--inside WORKDIR]  (exit 77: skipped)
set -u
kelmo=$1
demo=$2
source "$(dirname "$0")/xvfb_window.sh"
[ "${3:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$demo"

work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir "$work/worlds"
cp "$demo" "$work/worlds/demo.zzt"

# Picked in the selector: W opens it on the only world, Enter loads that.
"$kelmo" --seed 1 --windowed --dir "$work/worlds" >"$work/out.txt" 2>&1 &
pid=$!
find_window
wait_for_banner
wait_for_title "Kelmo"
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
# The selector's sidebar replaces the title screen's "Pick a command:" on row 7.
press_and_wait_for_row w 7 "file selector"
press Return
wait_for_title "Kelmo - DEMO"
quit_with_q_y

# Named on the command line.
"$kelmo" --seed 1 --windowed "$work/worlds/demo.zzt" >"$work/out.txt" 2>&1 &
pid=$!
find_window
wait_for_title "Kelmo - DEMO"
wait_for_banner
quit_with_q_y
echo "PASS: the title bar says Kelmo, then the world's name"
