#!/usr/bin/env bash
# The editor in a terminal (tmux): keys by send-keys, the mouse and its wheel as xterm's
# SGR reports sent to the pane, a save compared with the same session run headless; mouse reporting
# is on while editing and off again however the editor ends.
# Usage: tmux_editor_test.sh PATH-TO-KELMO PATH-TO-KELMO-WORLD
set -euo pipefail
kelmo=$(realpath "$1")
world_tool=$(realpath "$2")
session=$(cd "$(dirname "$0")" && pwd)/mouse_session.txt
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
work=$(mktemp -d)
# The tmux servers' sockets live in the work folder, removed with it.
export TMUX_TMPDIR=$work
starts=0
socket="kelmo-editor-$$-0"
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  tmx capture-pane -p -t edit 2>/dev/null || true
  exit 1
}

# A new world, made by the editor itself (Ctrl+S on a world named on the command line).
printf 'wait 20\ndown LControl\ntap S\nup LControl\nwait 20\n' >"$work/new.txt"
cp_world() { (cd "$work" && "$kelmo" --edit --headless --script new.txt "$1" >/dev/null 2>&1 || true); }

start() {
  rm -f "$work/status" "$work/pid"
  cat >"$work/run.sh" <<RUN
cd "$work"
sh -c 'echo \$\$ >"$work/pid"; exec "$kelmo" --edit --terminal $1' 2>"$work/stderr"
echo \$? >"$work/status"
exec sleep 60
RUN
  # A server of its own for each start: a server just killed may still hold its socket.
  tmx kill-server 2>/dev/null || true
  starts=$((starts + 1))
  socket="kelmo-editor-$$-$starts"
  tmx new-session -d -s edit -x 100 -y 30 "sh $work/run.sh"
}
pane() { tmx capture-pane -p -t edit; }
wait_for() {
  local until=$((SECONDS + 60))
  until pane | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$until" ] || fail "\"$1\" did not show"
    sleep 0.05
  done
}
wait_exit() {
  local until=$((SECONDS + 60))
  until [ -s "$work/status" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the editor did not end"
    sleep 0.05
  done
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), expected $1"
}
mouse_flag() { tmx display -p -t edit '#{mouse_any_flag}'; }
key() { tmx send-keys -t edit "$@"; sleep 0.2; }
# mouse BUTTON COLUMN ROW M|m: a report for the screen cell, the picture being centred in
# the 100 x 30 pane (cell 1,1 at the pane's column 11, row 3).
mouse() { tmx send-keys -t edit -l $'\e'"[<$1;$(($2 + 10));$(($3 + 2))$4"; sleep 0.2; }

cp_world terminal.zzt
cp_world headless.zzt

start terminal.zzt
wait_for "Board editor"
[ "$(mouse_flag)" = 1 ] || fail "the editor did not ask for mouse reports"
key Right
key Space
mouse 0 5 5 M
mouse 0 5 5 m
mouse 0 5 7 M
mouse 32 10 7 M
mouse 0 10 7 m
mouse 2 5 7 M          # the right button takes the solid cell into the brush
mouse 2 5 7 m
key b                  # 19 boards added, the wheel turned up over the list, a plot on board 18
tmx send-keys -t edit -l aaaaaaaaaaaaaaaaaaa
sleep 0.5
mouse 64 30 10 M
key Enter
key Right
key Space
key C-s
wait_for "Saved terminal.zzt"
key Escape
wait_exit 0
[ "$(mouse_flag)" = 0 ] || fail "mouse reports stayed on after leaving"

(cd "$work" && "$kelmo" --edit --headless --script "$session" headless.zzt) || fail "the headless session failed"
cmp "$work/terminal.zzt" "$work/headless.zzt" || fail "the terminal's save differs from the same session run headless"

# Characters beyond ASCII typed as text become the font's codes (☺ is code 1, which the
# dump writes as \x01; €, which the font lacks, is dropped).
start terminal.zzt
wait_for "Board editor"
key Down
key t
tmx send-keys -t edit -l 'é½─☺€x'
sleep 0.3
key Escape
key C-s
wait_for "Saved terminal.zzt"
key Escape
wait_exit 0
"$world_tool" dump "$work/terminal.zzt" | grep -qF 'text 30,14 yellow "é½─\x01x"' ||
  fail "the characters typed are not the text tiles saved: $("$world_tool" dump "$work/terminal.zzt" | grep '^text')"

# A signal ends the editor with its reports turned off; a hang-up too.
for signal in TERM HUP; do
  start terminal.zzt
  wait_for "Board editor"
  [ "$(mouse_flag)" = 1 ] || fail "no mouse reports before SIG$signal"
  kill -"$signal" "$(cat "$work/pid")"
  wait_exit $((128 + $(kill -l "$signal")))
  [ "$(mouse_flag)" = 0 ] || fail "mouse reports stayed on after SIG$signal"
done
echo "PASS"
