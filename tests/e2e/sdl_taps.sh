#!/usr/bin/env bash
# Taps in the window under Xvfb: six taps of Right, each 0, 20, 50, 80 and 120 ms long and
# started at no particular moment against the step clock, each move the player exactly one
# cell (120 ms: at least one, see below). With KELMO_TAP_OPTIONS=--poll-only it prints what exact sampling gives instead
# (taps between two steps are lost), without judging it.
# Usage: sdl_taps.sh KELMO KELMO-WORLD [--inside WORKDIR]   (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
kelmo_world=$(realpath "$2")
source "$(dirname "$0")/xvfb_window.sh"
[ "${3:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$kelmo_world"

work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
options=${KELMO_TAP_OPTIONS:-}
"$kelmo_world" compile "$(dirname "$0")/../input/taps.kwt" "$work/taps.zzt" >/dev/null || fail "cannot compile taps.kwt"
# shellcheck disable=SC2086
"$kelmo" --windowed --seed 1 $options "$work/taps.zzt" >"$work/out.txt" 2>&1 &
pid=$!
find_window
wait_for_banner
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
press p
# The player stands in row 3 of the open row, at column 1 when the game starts.
player() { read_screen player 3; }
until=$(deadline)
until [ "$(player)" = 1 ]; do
  [ "$SECONDS" -lt "$until" ] || fail "the game did not start"
  sleep 0.1
done

moves=
for length in 0 20 50 80 120; do
  before=$(player)
  for i in 1 2 3 4 5 6; do
    if [ "$length" = 0 ]; then
      xdotool keydown Right keyup Right
    else
      xdotool keydown Right sleep "$(printf '0.%03d' "$length")" keyup Right
    fi
    # Gaps of 0.3 s and some: the taps fall at different places between steps.
    sleep "0.3$((RANDOM % 10))"
  done
  sleep 0.4
  moved=$(($(player) - before))
  moves+=" $moved"
  # A tap close to a step's length that a busy machine stretches past it may be held across
  # two steps and move twice, as a hold does: for 120 ms only a lost tap fails.
  if [ -z "$options" ] && { [ "$moved" -lt 6 ] || { [ "$length" -lt 100 ] && [ "$moved" != 6 ]; }; }; then
    fail "six taps of $length ms moved the player $moved cells, not 6"
  fi
done
echo "tap length (ms): 0 20 50 80 120; cells moved by six taps:$moves ${options:+($options)}"
kill "$pid"
wait "$pid" 2>/dev/null
echo "PASS"
