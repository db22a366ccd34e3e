#!/usr/bin/env bash
# kelmo --replay in the window under Xvfb: a recording of a walk to the courtyard's guide
# plays at real speed; the picture it presents at the walk's end is the one the automation
# mode gives at the same moment; Q is ignored, and Escape ends the replay with status 0.
# Usage: sdl_replay.sh KELMO [--inside WORKDIR]   (exit 77: skipped)
set -u
kelmo=$(realpath "$1")

source "$(dirname "$0")/xvfb_window.sh"
[ "${2:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo"

work=$3
fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
demo=$(dirname "$kelmo")/demo.zzt
walk=$(cat "$(dirname "$0")/../support/guide_walk.txt")
{ echo "# world: $demo"; echo "$walk"; echo "png $work/replayed.png"; echo "wait 600000"; } >"$work/recording.txt"
printf '%s\npng %s\n' "$walk" "$work/expected.png" >"$work/expected.txt"
"$kelmo" --headless --script "$work/expected.txt" "$demo" || fail "the automation mode could not play the walk"

"$kelmo" --windowed --replay "$work/recording.txt" "$demo" >"$work/out.txt" 2>&1 &
pid=$!
find_window
until=$(deadline)
until [ -s "$work/replayed.png" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the replay ended early: $(cat "$work/out.txt")"
  [ "$SECONDS" -lt "$until" ] || fail "the replay did not reach the end of the walk"
  sleep 0.1
done
cmp -s "$work/replayed.png" "$work/expected.png" || fail "the replayed picture differs from the automation mode's"
# Had the replay taken Q, its quit prompt would take the Escape that follows, and the
# replay would go on waiting.
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
press q
press Escape
wait_for_exit "Q, Escape"
echo "PASS: the window's replay reaches the automation mode's picture, ignores Q and ends on Escape"
