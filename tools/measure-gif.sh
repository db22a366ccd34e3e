#!/usr/bin/env bash
# Measures the `gif` script command on a minute of demo play (the title board's creatures,
# the courtyard walk, the guide's message window and a walk on): the GIF's size, and the
# run's time with and without it (best of three each), whose difference is the writing.
#   tools/measure-gif.sh [BUILD-FOLDER]    (default: build/release, from the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -n "${1:-}" ] || cmake --preset release >/dev/null
cmake --build "$build" --target kelmo kelmo_font kelmo_demo_world >/dev/null
kelmo=$(cd "$build" && pwd)/kelmo
demo=$(cd "$build" && pwd)/demo.zzt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Holds KEY for N game steps of 150 ms.
hold() { printf 'down %s\nwait %d\nup %s\nwait 40\n' "$1" $((150 * $2)) "$1"; }
play() {
  echo "wait 20000"   # the title board
  echo "tap P"
  echo "wait 100"
  hold Up 1; hold Right 17; hold Up 6; hold Left 9; hold Up 3; hold Right 14; hold Down 9; hold Right 5
  hold Left 27; hold Up 2   # into the guide's message window
  echo "wait 500"
  echo "tap Down"; echo "tap Down"; echo "tap Down"; echo "tap Down"
  echo "wait 1000"
  echo "tap Enter"
  echo "wait 1200"
  hold Right 20; hold Down 8; hold Right 25; hold Up 4; hold Left 30; hold Down 3; hold Up 6; hold Right 20; hold Left 25; hold Down 8
}
ms=$(play | awk '$1 == "wait" { t += $2 } END { print t }')
play >"$work/plain.txt"
{ echo "gif $work/play.gif $ms"; play; } >"$work/gif.txt"

best() {
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$kelmo" --headless --seed 1 --script "$1" "$demo"
    end=$(date +%s%N)
    local t=$(((end - start) / 1000000))
    [ -z "$best" ] || [ "$t" -lt "$best" ] && best=$t
  done
  echo "$best"
}
plain=$(best "$work/plain.txt")
with=$(best "$work/gif.txt")
size=$(stat -c %s "$work/play.gif")
echo "virtual time:    $((ms / 1000)).$((ms % 1000 / 100)) s of play"
echo "GIF size:        $size bytes ($((size * 60000 / ms / 1024)) KiB a minute)"
echo "run without GIF: $plain ms"
echo "run with GIF:    $with ms (writing: $((with - plain)) ms)"
