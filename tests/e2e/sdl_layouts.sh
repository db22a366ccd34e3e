#!/usr/bin/env bash
# Keyboard layouts in the window under Xvfb. The keys labelled W, P, Q, Y and N reach the
# game as those letters, and the keypad's Enter and Up (Num Lock off) as Enter and Up; with
# --keys position keys act by where they sit on a US keyboard and the keypad's keys are
# their own. With the X layout switched to AZERTY, QWERTZ or Dvorak the labelled keys must
# still give the letters; an X server that takes no layout change (setxkbmap leaves the
# map as it was) makes that layout's test a skip. What the game saw is read from a
# recording of the session, whose key lines name the keys.
# Usage: sdl_layouts.sh KELMO us|azerty|qwertz|dvorak [--inside WORKDIR]   (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
case=$2
source "$(dirname "$0")/xvfb_window.sh"
[ "${3:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$case"

work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
demo=$(dirname "$kelmo")/demo.zzt

# layout LAYOUT [VARIANT]: switches the X layout, or skips the test when the server does
# not take it.
layout() {
  if setxkbmap "$1" ${2:+-variant "$2"} 2>/dev/null && setxkbmap -query | grep -q "^layout: *$1\$" &&
     { [ -z "${2:-}" ] || setxkbmap -query | grep -q "^variant: *$2\$"; }; then
    return
  fi
  echo "SKIPPED: this X server takes no layout change to $1${2:+ $2} (setxkbmap leaves the map as it was)"
  exit 77
}

# check NAME MAPPING EXPECTED: presses the labelled keys in the layout now set and compares
# the keys the recording names, in order, with EXPECTED.
check() {
  local name=$1 mapping=$2 expected=$3 seen until
  rm -f "$work/rec.txt" "$work"/rec.txt.partial-*
  "$kelmo" --windowed --seed 1 --keys "$mapping" --record "$work/rec.txt" "$demo" >"$work/out.txt" 2>&1 &
  pid=$!
  find_window
  wait_for_banner
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  # W opens the file selector, which ignores P, Q, Y and N; the keypad's Enter loads the
  # world there, and its Up browses the boards on the title screen. Each key is pressed
  # once the game has seen the one before.
  local count=0
  for key in w p q y n KP_Enter KP_Up; do
    press "$key"
    count=$((count + 1))
    until=$(deadline)
    while seen=$(cat "$work"/rec.txt.partial-* 2>/dev/null | grep -o '^down .*' | cut -d' ' -f2 | tr '\n' ' ');
          [ "$(wc -w <<<"$seen")" -lt "$count" ]; do
      [ "$SECONDS" -lt "$until" ] || fail "$name, --keys $mapping: after $key the game saw only '$seen'"
      sleep 0.1
    done
  done
  [ "$seen" = "$expected " ] || fail "$name, --keys $mapping: the game saw '$seen', not '$expected'"
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
  echo "ok: $name --keys $mapping: $expected"
}

case $case in
  us)
    check US letter "W P Q Y N Enter Up"
    check US position "W P Q Y N 156 72" ;;
  azerty)
    layout fr
    check AZERTY letter "W P Q Y N Enter Up"
    # AZERTY's W sits where US has Z, its Q where US has A.
    check AZERTY position "Z P A Y N 156 72" ;;
  qwertz)
    layout de
    check QWERTZ letter "W P Q Y N Enter Up" ;;
  dvorak)
    # Dvorak's W sits where US has the comma, P on R, Q on X, Y on T, N on L.
    layout us dvorak
    check Dvorak letter "W P Q Y N Enter Up"
    check Dvorak position "51 R X T L 156 72" ;;
  *) fail "no layout case $case" ;;
esac
echo "PASS: $case: letter commands follow the layout's letters, and --keys position the US positions"
