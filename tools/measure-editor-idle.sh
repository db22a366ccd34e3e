#!/usr/bin/env bash
# Measures what the release editor costs while it waits for a key on each of its screens:
# the board, the element palette, the colour and character pickers, the help, the board
# list, the stat list, the world settings, the checker's list, an object's settings and
# its program. The SDL build runs under a virtual X server (with --terminal: a tmux pane
# of 100 x 30) and stays SECONDS on each; prints the CPU share of one core for each.
#   tools/measure-editor-idle.sh [SECONDS] [kelmo options...]    (default: 5, --windowed)
# KELMO_BUILD_DIR=FOLDER measures the editor built there instead of the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=5
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  secs=$1
  shift
fi
terminal=
for option in "$@"; do [[ $option == --terminal ]] && terminal=yes; done
build=${KELMO_BUILD_DIR:-}
if [[ -z $build ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target kelmo >/dev/null
  build=build/release
fi
build=$(realpath "$build")
work=$(mktemp -d)
xvfb_pid=
kelmo_pid=
tmx() { tmux -L "kelmo-edit-idle-$$" -f /dev/null "$@"; }
finish() {
  [[ -n $kelmo_pid ]] && kill "$kelmo_pid" 2>/dev/null && wait "$kelmo_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [[ -n $terminal ]] && tmx kill-server 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
# A world of one board with an object right of the player, made by the editor itself.
printf 'wait 20\ntap E\nclick 25 12\ntap Right\ntap Space\ndown LControl\ntap S\nup LControl\nwait 20\n' >"$work/make.txt"
(cd "$work" && "$build/kelmo" --edit --headless --script make.txt idle.zzt)

if [[ -n $terminal ]]; then
  tmx new-session -d -s edit -x 100 -y 30 "cd '$work'; echo \$\$ >pid; exec '$build/kelmo' --edit $* idle.zzt 2>kelmo.log"
  for _ in $(seq 100); do [[ -s $work/pid ]] && break; sleep 0.1; done
  kelmo_pid=$(cat "$work/pid")
  press() { tmx send-keys -t edit "${1/Return/Enter}"; sleep 0.6; }
else
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$work/display")
  (cd "$work" && exec "$build/kelmo" --edit --windowed "$@" idle.zzt 2>kelmo.log) &
  kelmo_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Kelmo' | head -n 1)
  xdotool windowfocus --sync "$window"
  press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.5; }
fi
sleep 1

ticks=$(getconf CLK_TCK)
cpu_ticks() { sed 's/.*) //' "/proc/$kelmo_pid/stat" | awk '{ print $12 + $13 }'; }
measure() {
  local t0 c0 t1 c1
  sleep 1
  t0=$(date +%s.%N); c0=$(cpu_ticks)
  sleep "$secs"
  t1=$(date +%s.%N); c1=$(cpu_ticks)
  awk -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v what="$1" \
    'BEGIN { printf "%-18s %5.1f %% of one core (%.2f s of CPU in %.1f s)\n", what, 100 * c / hz / (t1 - t0), c / hz, t1 - t0 }'
}
measure "board"
for screen in "e:element palette" "c:colour picker" "k:character picker" "F1:help" "b:board list" \
              "s:stat list" "i:world settings" "F2:checker list"; do
  press "${screen%%:*}"
  measure "${screen#*:}"
  press Escape
done
press Right
press Return
measure "stat settings"
for _ in 1 2 3 4 5 6; do press Down; done
press Return
measure "program"
press Escape
press Escape
kill -0 "$kelmo_pid" 2>/dev/null || { echo "measure-editor-idle: the editor ended early" >&2; exit 1; }
