#!/usr/bin/env bash
# Taps in the window under Xvfb: six taps of Right, each 0, 20, 50, 80 and 120 ms long and
# started at no particular moment against the step clock, each move the player exactly one
# cell. What the game saw is read from a recording of the session: a tap a busy machine
# stretched to a step's length (150 ms) or more may move once more per step it spans, as a
# hold does. With KELMO_TAP_OPTIONS=--poll-only it prints what exact sampling gives instead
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
"$kelmo" --windowed --seed 1 --record "$work/taps.txt" $options "$work/taps.zzt" >"$work/out.txt" 2>&1 &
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

# The session goes to a file beside the recording until the player ends.
until recording=$(ls "$work"/taps.txt.partial-* 2>/dev/null | head -n 1) && [ -n "$recording" ]; do sleep 0.05; done
# held FROM: the lengths (ms, by the game's clock) of the Right taps the recording holds
# from its line FROM on, one a line.
held() {
  tail -n +"$1" "$recording" | awk '/^down Right$/ {on = 1; t = 0; next}
                                    /^wait / && on {t += $2}
                                    /^up Right$/ && on {print t; on = 0}'
}
moves=
for length in 0 20 50 80 120; do
  before=$(player)
  from=$(($(wc -l <"$recording") + 1))
  for i in 1 2 3 4 5 6; do
    if [ "$length" = 0 ]; then
      xdotool keydown Right keyup Right
    else
      xdotool keydown Right sleep "$(printf '0.%03d' "$length")" keyup Right
    fi
    # Gaps of 0.3 s and some: the taps fall at different places between steps.
    sleep "0.3$((RANDOM % 10))"
  done
  # The game saw all six, and the player has walked at least six cells (or never does).
  until=$(deadline)
  until [ "$(held "$from" | wc -l)" -eq 6 ] && [ "$(($(player) - before))" -ge 6 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the player ended: $(cat "$work/out.txt")"
    [ -z "$options" ] || [ "$(held "$from" | wc -l)" -lt 6 ] || break
    [ "$SECONDS" -lt "$until" ] ||
      fail "six taps of $length ms (the game saw $(held "$from" | wc -l)) moved the player $(($(player) - before)) cells"
    sleep 0.05
  done
  moved=$(($(player) - before))
  moves+=" $moved"
  # One move a tap, and one more for each whole step a stretched tap was held.
  extra=$(held "$from" | awk '{n += int($1 / 150)} END {print n + 0}')
  if [ -z "$options" ] && { [ "$moved" -lt 6 ] || [ "$moved" -gt $((6 + extra)) ]; }; then
    fail "six taps of $length ms (held $(held "$from" | tr '\n' ' ')ms) moved the player $moved cells, not 6"
  fi
done
echo "tap length (ms): 0 20 50 80 120; cells moved by six taps:$moves ${options:+($options)}"
kill "$pid"
wait "$pid" 2>/dev/null
echo "PASS"
