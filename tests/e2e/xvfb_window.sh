# Shared by the window tests: the run under Xvfb and reading the player's window. Sourced.

# run_in_xvfb SCRIPT ARGS...: runs SCRIPT ARGS --inside WORKDIR on a screen of its own
# (XVFB_SCREEN, by default 1024x768x24; see in_xvfb.sh),
# kept in the file WORKDIR/Xvfb_screen0 (XWD format, so no screenshot tool is needed), and
# exits with its status; 77 (skipped) when a tool is missing.
run_in_xvfb() {
  local tool work status
  for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
      exit 77
    fi
  done
  work=$(mktemp -d)
  XVFB_FBDIR=$work bash "$(dirname "${BASH_SOURCE[0]}")/in_xvfb.sh" bash "$@" --inside "$work"
  status=$?
  rm -rf "$work"
  exit $status
}

# Every wait polls for its condition until a generous deadline: a busy machine (or a
# sanitizer build) may take many seconds where an idle one takes a fraction.
deadline() { echo $((SECONDS + 60)); }

# find_window: waits for the player's window; sets wid and its X Y WIDTH HEIGHT.
find_window() {
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kelmo( |$)' | head -n 1)
  [ -n "$wid" ] || fail "no window named Kelmo appeared"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# wait_for_title TITLE: waits until the player's window $wid is named TITLE.
wait_for_title() {
  local until name
  until=$(deadline)
  while name=$(xdotool getwindowname "$wid" 2>/dev/null); [ "$name" != "$1" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the window is named '$name', not '$1'"
    sleep 0.1
  done
}

# Reads the window's picture from the screen file in $work (see xwd_screen.py).
read_screen() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/xwd_screen.py" "$work/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@"
}

press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }

# wait_for_banner: waits for the title screen of the player $pid (its output in
# $work/out.txt).
wait_for_banner() {
  local until
  until=$(deadline)
  until read_screen banner; do
    kill -0 "$pid" 2>/dev/null || fail "the player ended early: $(cat "$work/out.txt")"
    [ "$SECONDS" -lt "$until" ] || fail "the title banner did not appear"
    sleep 0.2
  done
}

# row_changes FROM ROW [C0 C1]: waits until the digest of those cells of the player $pid
# differs from FROM; status 1 when it has not by the deadline.
row_changes() {
  local from=$1 until
  shift
  until=$(deadline)
  while [ "$(read_screen row "$@")" = "$from" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the player ended early: $(cat "$work/out.txt")"
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

# press_and_wait_for_row KEY ROW WHAT: presses KEY and waits until the sidebar's row ROW
# of the player $pid shows something else than before; WHAT names what should have come.
press_and_wait_for_row() {
  local before
  before=$(read_screen row "$2")
  press "$1"
  row_changes "$before" "$2" || fail "$1 opened no $3"
}

# quit_with_q_y: Q opens the quit prompt on the sidebar's row 7, where "Pick a command:"
# was, and Y ends the player $pid, which must end with status 0.
quit_with_q_y() {
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  press_and_wait_for_row q 7 "quit prompt"
  press y
  wait_for_exit "Q, Y"
}

# wait_for_exit WHAT: waits for the player $pid to end after WHAT, with status 0.
wait_for_exit() {
  local until status
  until=$(deadline)
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || fail "the player is still running after $1"
    sleep 0.1
  done
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/out.txt")"
}
