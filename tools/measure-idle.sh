#!/usr/bin/env bash
# Measures what the release player costs while it sits still: the SDL build runs under a
# virtual X server and stays SECONDS on each screen that waits for a key: the file selector
# (W), the title screen with the demo world loaded (Enter), the quit prompt (Q, then N), the
# game (P), the end-game prompt (Q, then N) and the courtyard guide's message window
# (two steps up, then Escape). Prints the CPU share of one core for each, from the
# process's user + system time.
#   tools/measure-idle.sh [SECONDS] [kelmo options...]    (default: 10, full screen)
# With --terminal the player runs in a tmux pane of 100 x 30 instead.
# Needs Xvfb and xdotool (tmux for --terminal). KELMO_BUILD_DIR=FOLDER measures the player
# built there instead of building the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=10
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  secs=$1
  shift
fi
terminal=
for option in "$@"; do [[ $option == --terminal ]] && terminal=yes; done
tools=(Xvfb xdotool)
[[ -n $terminal ]] && tools=(tmux)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "measure-idle: $tool is not installed" >&2; exit 1; }
done
build=${KELMO_BUILD_DIR:-}
if [[ -z $build ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target kelmo >/dev/null
  build=build/release
fi
work=$(mktemp -d)
xvfb_pid=
kelmo_pid=
tmx() { tmux -L "kelmo-idle-$$" -f /dev/null "$@"; }
finish() {
  local status=$?
  [[ -n $kelmo_pid ]] && kill "$kelmo_pid" 2>/dev/null && wait "$kelmo_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [[ -n $terminal ]] && tmx kill-server 2>/dev/null
  if [[ $status -ne 0 ]]; then cat "$work"/*.log >&2; fi
  rm -rf "$work"
}
trap finish EXIT
cp "$build/demo.zzt" "$work/"  # the only world in the folder, first in the selector

if [[ -n $terminal ]]; then
  # $$ of the pane's shell is the player's, which exec replaces it with.
  tmx new-session -d -s kelmo -x 100 -y 30 \
    "echo \$\$ >'$work/pid'; exec '$build/kelmo' --seed 3 --dir '$work' $* 2>'$work/kelmo.log'"
  for _ in $(seq 100); do [[ -s $work/pid ]] && break; sleep 0.1; done
  [[ -s $work/pid ]] || { echo "measure-idle: the player did not start in tmux" >&2; exit 1; }
  kelmo_pid=$(cat "$work/pid")
  sleep 1
  # A terminal sends a key press alone; the player holds it for a moment.
  press() { tmx send-keys -t kelmo "${1/Return/Enter}"; sleep 0.6; }
  # Taps of a step each: up to the guide, into it, and once more while it answers.
  walk_to_guide() {
    press Up; press Up; press Up
    tmx capture-pane -p -t kelmo | grep -q 'Guide' || { echo "measure-idle: the guide's window did not open" >&2; exit 1; }
  }
else
  # A display number of its own: the server writes the one it took to the file.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "measure-idle: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$work/display")

  "$build/kelmo" --seed 3 --dir "$work" "$@" 2>"$work/kelmo.log" &
  kelmo_pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$kelmo_pid" | head -n 1) ||
    { echo "measure-idle: the player's window did not appear" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 1

  # A key held for a tenth of a second, so that the player's polls see it down and up.
  press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.5; }
  # Up held for two steps (up to the guide, then into it), and pressed again while the
  # guide answers.
  walk_to_guide() {
    xdotool keydown Up; sleep 0.3; xdotool keyup Up; sleep 0.04
    xdotool keydown Up; sleep 0.15; xdotool keyup Up; sleep 0.6
  }
fi

ticks=$(getconf CLK_TCK)
# User + system time of the player so far, in clock ticks (fields 14 and 15 of stat,
# counted after the command name, which ends at the last parenthesis).
cpu_ticks() { sed 's/.*) //' "/proc/$kelmo_pid/stat" | awk '{ print $12 + $13 }'; }
# Prints the CPU share of one core over secs seconds.
measure() {
  local t0 c0 t1 c1
  t0=$(date +%s.%N); c0=$(cpu_ticks)
  sleep "$secs"
  t1=$(date +%s.%N); c1=$(cpu_ticks)
  awk -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" -v what="$1" \
    'BEGIN { printf "%-16s %5.1f %% of one core (%.2f s of CPU in %.1f s)\n", what, 100 * c / hz / (t1 - t0), c / hz, t1 - t0 }'
}

press w
sleep 1
measure "file selector"
press Return
sleep 1
measure "title screen"
press q
sleep 1
measure "quit prompt"
press n
press p
sleep 1
measure "game screen"
press q
sleep 1
measure "end-game prompt"
press n
# The guide stands two cells above the player.
walk_to_guide
sleep 1
measure "message window"
press Escape
kill -0 "$kelmo_pid" 2>/dev/null || { echo "measure-idle: the player ended early" >&2; exit 1; }
