#!/usr/bin/env bash
# Measures what the Windows player costs while it sits still, under Wine on a 640 x 350
# virtual X server (the exclusive 640 x 350 mode) in a fresh prefix: SECONDS on the title
# screen with the demo world loaded (W, Enter), then SECONDS on the game screen (P, no key
# after that). Prints the CPU share of one core of the player's process and of the Wine
# server (which a real Windows has not), from their user + system time.
#   tools/measure-idle-windows.sh [SECONDS] [BUILD]    (default: 10, build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-10}
build=${2:-build/windows}
[ -f "$build/kelmo.exe" ] || { echo "measure-idle-windows: no $build/kelmo.exe (cmake --build --preset windows)" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=
finish() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
Xvfb -displayfd 1 -screen 0 640x350x24 >"$work/display" 2>/dev/null &
xvfb_pid=$!
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display") WINEPREFIX=$work/prefix WINEDEBUG=-all
bash tools/wine-prefix.sh "$WINEPREFIX"
cp "$build/kelmo.exe" "$build/MODE437.cpi" "$build/demo.zzt" "$work/"
wine "$work/kelmo.exe" --seed 1 >/dev/null 2>&1 &
player=
for _ in $(seq 100); do
  player=$(pgrep -x kelmo.exe || true)
  [ -n "$player" ] && break
  sleep 0.1
done
[ -n "$player" ] || { echo "measure-idle-windows: the player did not start" >&2; exit 1; }
server=$(pgrep -n wineserver)  # the newest: the one this prefix started
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # measure WHAT: the share of one core over $secs seconds
  local p0 s0 p1 s1
  p0=$(cpu "$player"); s0=$(cpu "$server")
  sleep "$secs"
  p1=$(cpu "$player"); s1=$(cpu "$server")
  awk -v what="$1" -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t="$secs" \
    'BEGIN { printf "%s: player %.1f %% of one core, wineserver %.1f %%\n", what, p / t, s / t }'
}
sleep 5
xdotool key w; sleep 1; xdotool key Return; sleep 2
measure "title screen"
xdotool key p; sleep 2
measure "game screen"
