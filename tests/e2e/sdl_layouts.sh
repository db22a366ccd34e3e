#!/usr/bin/env bash
# Keyboard layouts in the window under Xvfb. The keys labelled W, P, Q, Y and N reach the
# game as those letters, and the keypad's Enter and Up (Num Lock off) as Enter and Up; with
# --keys position keys act by where they sit on a US keyboard and the keypad's keys are
# their own. With the X layout switched to AZERTY, QWERTZ and Dvorak the labelled keys must
# still give the letters; an X server that takes no layout change (setxkbmap leaves the
# map as it was) has those cases skipped, and says so. What the game saw is read from a
# recording of the session, whose key lines name the keys.
# Usage: sdl_layouts.sh KELMO [--inside WORKDIR]   (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
source "$(dirname "$0")/xvfb_window.sh"
[ "${2:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo"

work=$3
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
demo=$(dirname "$kelmo")/demo.zzt

# layout LAYOUT [VARIANT]: switches the X layout; false when the server did not take it.
layout() {
  setxkbmap "$1" ${2:+-variant "$2"} 2>/dev/null || return 1
  setxkbmap -query | grep -q "^layout: *$1\$" || return 1
  [ -z "${2:-}" ] || setxkbmap -query | grep -q "^variant: *$2\$"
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
  # world there, and its Up browses the boards on the title screen.
  for key in w p q y n KP_Enter KP_Up; do press "$key"; sleep 0.1; done
  until=$(deadline)
  while :; do
    seen=$(cat "$work"/rec.txt.partial-* 2>/dev/null | grep -o '^down .*' | cut -d' ' -f2 | tr '\n' ' ')
    [ "$seen" = "$expected " ] && break
    [ "$SECONDS" -lt "$until" ] || fail "$name, --keys $mapping: the game saw '$seen', not '$expected'"
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
  echo "ok: $name --keys $mapping: $expected"
}

check US letter "W P Q Y N Enter Up"
check US position "W P Q Y N 156 72"
if layout fr; then
  check AZERTY letter "W P Q Y N Enter Up"
  # AZERTY's W sits where US has Z, its Q where US has A.
  check AZERTY position "Z P A Y N 156 72"
  layout de && check QWERTZ letter "W P Q Y N Enter Up"
  # Dvorak's W sits where US has the comma, P on R, Q on X, Y on T, N on L.
  layout us dvorak && check Dvorak letter "W P Q Y N Enter Up" && check Dvorak position "51 R X T L 156 72"
else
  echo "note: this X server takes no layout change (setxkbmap leaves the US map); AZERTY, QWERTZ and Dvorak skipped"
fi
echo "PASS: letter commands follow the layout's letters, and --keys position the US positions"
