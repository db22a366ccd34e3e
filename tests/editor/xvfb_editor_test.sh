#!/usr/bin/env bash
# The editor in a window under Xvfb, driven by xdotool: keys, a click, a drag and the
# right button; the world it saves is compared with the same session run headless.
# Usage: xvfb_editor_test.sh KELMO_EXECUTABLE (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
session=$(cd "$(dirname "$0")" && pwd)/mouse_session.txt
e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
source "$e2e/xvfb_window.sh"
source "$(dirname "$session")/mouse_session.sh"
[ "${2:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo"
work=$3
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
read_screen() { python3 "$e2e/xwd_screen.py" "$work/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@"; }

cd "$work"
printf 'wait 20\ndown LControl\ntap S\nup LControl\nwait 20\n' >new.txt
"$kelmo" --edit --headless --script new.txt window.zzt >/dev/null 2>&1 || fail "no new world"
cp window.zzt headless.zzt

"$kelmo" --edit --windowed window.zzt >out.txt 2>&1 &
pid=$!
find_window
until=$(deadline)
until [ "$(read_screen player 13)" = 30 ]; do  # the player, where a new world has it
  kill -0 "$pid" 2>/dev/null || fail "the editor ended early: $(cat out.txt)"
  [ "$SECONDS" -lt "$until" ] || fail "the board did not show"
  sleep 0.2
done
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
drive_mouse_session 0.2 0.3 0.5
wait_for_exit "Ctrl+S, Escape"

"$kelmo" --edit --headless --script "$session" headless.zzt || fail "the headless session failed"
cmp window.zzt headless.zzt || fail "the window's save differs from the same session run headless"
echo "PASS: keys, a click, a drag and the right button in the window saved what the script saves"
