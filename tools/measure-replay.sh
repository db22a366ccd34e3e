#!/usr/bin/env bash
# Measures how long --replay shows a session: a walk of about 25 s through the demo in the
# window (under Xvfb, played with xdotool) and one of about 7 s in the terminal (in tmux),
# each recorded with --record and replayed on the same backend; prints the session's
# length, the replay's wall time, and whether the automation mode gives the same pictures
# (every frame, as a GIF) with each player. With a second player (an older build) the
# sessions are recorded with that one, so that both can replay them.
# Usage: tools/measure-replay.sh KELMO [OLDER-KELMO]
set -eu
# Inside Xvfb, the script runs itself again for one part: --record WORK RECORDER DEMO or
# --replay WORK PLAYER DEMO.
if [ "${1:-}" = --record ] || [ "${1:-}" = --replay ]; then
  part=$1 work=$2 recorder=$3 demo=$4
fi
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
press() { xdotool keydown "$1"; sleep "${2:-0.1}"; xdotool keyup "$1"; sleep 0.2; }

# The session in the window, run inside Xvfb: a walk to the guide, two answers, a walk on.
window_session() {
  "$recorder" --windowed --seed 3 --record "$work/window.txt" "$demo" &
  local pid=$!
  local wid
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kelmo' | head -n 1)
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  sleep 1.5
  press p
  sleep 1
  press Up 0.5; press Right 1.2; press Down 0.3; press Left 0.8
  sleep 2
  press Up 2; sleep 1.5                      # into the guide: its window opens
  press Down; press Down; press Return; sleep 2
  press Return; sleep 1.5
  press Right 1.5; press Down 1; press Left 1; sleep 2
  press Escape; sleep 1
  press q; sleep 0.5; press y
  wait "$pid"
}

# replay_window PLAYER: the wall time of the window's replay of the recording.
replay_window() {
  local start
  start=$(now)
  "$1" --windowed --replay "$work/window.txt" "$demo" >/dev/null 2>&1
  elapsed "$start" "$(now)"
}

if [ -n "${part:-}" ]; then
  if [ "$part" = --record ]; then window_session; else replay_window "$recorder"; fi
  exit 0
fi
kelmo=$(realpath "$1")
older=${2:+$(realpath "$2")}
recorder=${older:-$kelmo}
demo=$(dirname "$kelmo")/demo.zzt
for tool in xvfb-run xdotool tmux; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (tools/install-deps.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'tmux -L measure kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
players=("$kelmo")
[ -n "$older" ] && players+=("$older")

# In the terminal: a walk and the quit prompt, typed through tmux.
terminal_session() {
  tmux -L measure new-session -d -x 100 -y 30 "$recorder --terminal --seed 3 --record $work/terminal.txt $demo"
  sleep 1.5
  local key
  tmux -L measure send-keys p; sleep 1
  for key in Up Up Right Right Right Down Left Left; do tmux -L measure send-keys "$key"; sleep 0.3; done
  sleep 2
  tmux -L measure send-keys Escape; sleep 1
  tmux -L measure send-keys q; sleep 0.5; tmux -L measure send-keys y
  while tmux -L measure has-session 2>/dev/null; do sleep 0.1; done
}

replay_terminal() {
  local start
  tmux -L measure new-session -d -x 100 -y 30 "sleep 600"
  start=$(now)
  tmux -L measure new-window "$1 --terminal --replay $work/terminal.txt $demo; tmux -L measure wait-for -S done"
  tmux -L measure wait-for done
  elapsed "$start" "$(now)"
  tmux -L measure kill-server
}

# session_ms RECORDING: the milliseconds of `wait` and of `skip` it holds.
session_ms() {
  awk '$1 == "wait" { w += $2 } $1 == "skip" { s += $2 } END { printf "%d ms (%d of wait, %d of skip)", w + s, w, s }' "$1"
}

# same_pictures RECORDING: whether every player's automation mode makes the same GIF of it.
same_pictures() {
  local player i=0 first=
  for player in "${players[@]}"; do
    sed "/^seed /a gif $work/frames$i.gif 600000" "$1" >"$work/run$i.txt"
    "$player" --headless --script "$work/run$i.txt" "$demo" >/dev/null
    if [ -z "$first" ]; then first=$work/frames$i.gif; elif ! cmp -s "$first" "$work/frames$i.gif"; then echo no; return; fi
    i=$((i + 1))
  done
  echo yes
}

in_xvfb() { xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"; }
in_xvfb --record "$work" "$recorder" "$demo"
terminal_session
echo "window session: $(session_ms "$work/window.txt")"
for player in "${players[@]}"; do
  echo "  replayed by $player in $(in_xvfb --replay "$work" "$player" "$demo") s"
done
echo "  the same pictures in every player's automation mode: $(same_pictures "$work/window.txt")"
echo "terminal session: $(session_ms "$work/terminal.txt")"
for player in "${players[@]}"; do echo "  replayed by $player in $(replay_terminal "$player") s"; done
echo "  the same pictures in every player's automation mode: $(same_pictures "$work/terminal.txt")"
