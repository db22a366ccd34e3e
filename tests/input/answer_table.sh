#!/usr/bin/env bash
# The answer table in the automation mode: an object asks at once, Enter chooses its option
# and is held for 0 to 400 ms, starting at several places against the step clock. The
# answer's window must stay open however long Enter was held, and close at the next press.
# A recording made before the message window waited for a new press (its header names the
# taps rule of then and nothing of the window) replays as it was played: there the answer
# is lost under a held Enter.
# Usage: answer_table.sh PATH-TO-KELMO PATH-TO-KELMO-WORLD
set -euo pipefail
kelmo=$1
kelmo_world=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$kelmo_world" compile "$(dirname "$0")/answer.kwt" "$work/answer.zzt" >/dev/null
older_header='# A Kelmo session: kelmo --replay FILE WORLD plays it back.
# seed: 1
# taps: kept'

# shown LENGTH PHASE [HEADER]: 1 when the answer shows after Enter was held LENGTH ms, then
# 2 when the next tap of Enter closed it.
shown() {
  local length=$1 phase=$2 header=${3:-}
  {
    [ -n "$header" ] && printf '%s\n' "$header"
    printf 'seed 1\nwait 100\ntap P\nwait %d\ndown Enter\n' $((400 + phase))
    [ "$length" -gt 0 ] && printf 'wait %d\n' "$length"
    printf 'up Enter\nwait 500\nscreen %s/open.txt\ntap Enter\nwait 300\nscreen %s/closed.txt\n' "$work" "$work"
  } >"$work/script.txt"
  "$kelmo" --headless --script "$work/script.txt" "$work/answer.zzt"
  local result=0
  grep -q 'The answer' "$work/open.txt" && result=1
  [ "$result" = 1 ] && ! grep -q 'The answer' "$work/closed.txt" && result=2
  echo "$result"
}

row_now= row_older=
for length in 0 50 100 150 250 400; do
  now=0 older=0
  for phase in 0 50 100; do
    [ "$(shown "$length" "$phase")" = 2 ] && now=$((now + 1))
    [ "$(shown "$length" "$phase" "$older_header")" != 0 ] && older=$((older + 1))
  done
  [ "$now" = 3 ] || { echo "FAIL: after Enter held $length ms the answer stayed open $now times of 3"; exit 1; }
  row_now+=" $now/3" row_older+=" $older/3"
done
[ "${row_older##* }" = 0/3 ] ||
  { echo "FAIL: an older recording lost no answer under a held Enter:$row_older"; exit 1; }
echo "Enter held (ms):          0   50  100  150  250  400"
echo "answer shown:           $row_now"
echo "in an older recording:  $row_older"
