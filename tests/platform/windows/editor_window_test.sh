#!/usr/bin/env bash
# The Windows editor in its window under Wine on Xvfb: keys (through window messages), a
# click, a drag, the right button and the wheel; the world it saves must equal what the
# native build's automation mode saves for the same session. Then characters beyond ASCII
# typed as text (window messages of characters).
# Usage: editor_window_test.sh KELMO_EXE NATIVE_BUILD_DIR [--inside WORKDIR] (77: skipped)
set -u
exe=$(realpath "$1")
native=$(realpath "$2")/kelmo
world_tool=$(realpath "$2")/tools/world/kelmo-world
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/xvfb_window.sh"
source "$here/../../editor/mouse_session.sh"
if [ "${3:-}" != "--inside" ]; then
  command -v wine >/dev/null || { echo "SKIPPED: wine is not installed"; exit 77; }
  [ -x "$native" ] || { echo "SKIPPED: no native player at $native"; exit 77; }
  run_in_xvfb "$0" "$1" "$2"
fi
work=$4
source "$here/fresh_prefix.sh"

cd "$work"
printf 'wait 20\ndown LControl\ntap S\nup LControl\nwait 20\n' >new.txt
"$native" --edit --headless --script new.txt window.zzt >/dev/null 2>&1 || fail "no new world"
cp window.zzt headless.zzt
"$native" --edit --headless --script "$here/../../editor/mouse_session.txt" headless.zzt || fail "the native session"

# Opens window.zzt in the editor's window and waits for its board.
start_editor() {
  wine "$exe" --edit --windowed window.zzt >out.txt 2>&1 &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kelmo - ' | head -n 1)
  [ -n "$wid" ] || fail "no editor window appeared: $(cat out.txt)"
  wait_for_board
}

start_editor
drive_mouse_session 0.3 0.4 1
wait_for_exit "Ctrl+S, Escape"
cmp window.zzt headless.zzt || fail "the window's save differs from the native automation mode's"
start_editor
drive_typing 0.4 1
wait_for_exit "typing, Ctrl+S, Escape"
check_typing window.zzt "$world_tool"
echo "PASS: keys, a click, a drag, the right button and the wheel in the Windows window saved what the script" \
  "saves; characters beyond ASCII were typed"
