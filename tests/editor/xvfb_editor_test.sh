#!/usr/bin/env bash
# The editor in a window under Xvfb, driven by xdotool: keys, a click, a drag, the right
# button and the wheel; the world it saves is compared with the same session run headless.
# Then characters beyond ASCII typed as text.
# Usage: xvfb_editor_test.sh KELMO_EXECUTABLE KELMO_WORLD_EXECUTABLE (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
world_tool=$(realpath "$2")
session=$(cd "$(dirname "$0")" && pwd)/mouse_session.txt
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
source "$e2e/xvfb_window.sh"
source "$(dirname "$session")/mouse_session.sh"
[ "${3:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$world_tool"
work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
read_screen() { python3 "$e2e/xwd_screen.py" "$work/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@"; }

cd "$work"
printf 'wait 20\ndown LControl\ntap S\nup LControl\nwait 20\n' >new.txt
"$kelmo" --edit --headless --script new.txt window.zzt >/dev/null 2>&1 || fail "no new world"
cp window.zzt headless.zzt

# Opens window.zzt in the editor's window and waits for its board.
start_editor() {
  "$kelmo" --edit --windowed window.zzt >out.txt 2>&1 &
  pid=$!
  find_window
  wait_for_board
}

start_editor
drive_mouse_session 0.2 0.3 0.5
wait_for_exit "Ctrl+S, Escape"

"$kelmo" --edit --headless --script "$session" headless.zzt || fail "the headless session failed"
cmp window.zzt headless.zzt || fail "the window's save differs from the same session run headless"

# Characters beyond ASCII typed as text become the font's codes through the window's text
# input.
start_editor
drive_typing 0.3 0.5
wait_for_exit "typing, Ctrl+S, Escape"
check_typing window.zzt "$world_tool"
echo "PASS: keys, a click, a drag, the right button and the wheel in the window saved what the script saves;" \
  "characters beyond ASCII were typed"
