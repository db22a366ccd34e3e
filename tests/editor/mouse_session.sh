# The editor's window sessions, sourced by the window tests of both builds (press and
# deadline come from tests/e2e/xvfb_window.sh).

# wait_for_board: waits until the editor $pid (its output in out.txt) shows the board of a
# new world in its window $wid (where the window is read again each time: Wine may move
# it), then gives the window the focus.
wait_for_board() {
  local until
  until=$(deadline)
  until eval "$(xdotool getwindowgeometry --shell "$wid")"; [ "$(read_screen player 13)" = 30 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the editor ended early: $(cat out.txt)"
    [ "$SECONDS" -lt "$until" ] || fail "the board did not show"
    sleep 0.2
  done
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# Plays mouse_session.txt in the editor's window $wid (WIDTH x HEIGHT) with xdotool: keys,
# a click, a drag, the right button and the wheel over the board list, then Ctrl+S and
# Escape.
#   drive_mouse_session MOVE_PAUSE STEP_PAUSE SAVE_PAUSE (seconds)
drive_mouse_session() {
  local move=$1 pause=$2 save=$3
  # The middle of cell (C, R) in the window's coordinates: the 640 x 350 picture fills the
  # largest 4:3 rectangle of the window.
  local tw=$((WIDTH < HEIGHT * 4 / 3 ? WIDTH : HEIGHT * 4 / 3))
  local th=$((tw * 3 / 4))
  at() { xdotool mousemove --window "$wid" $(((WIDTH - tw) / 2 + (($1 - 1) * 8 + 4) * tw / 640)) \
                                          $(((HEIGHT - th) / 2 + (($2 - 1) * 14 + 7) * th / 350)); sleep "$move"; }
  step() { "$@"; sleep "$pause"; }
  step press Right
  step press space
  at 5 5; step xdotool click 1
  at 5 7; step xdotool mousedown 1
  at 8 7; at 10 7; step xdotool mouseup 1
  at 5 7; step xdotool click 3
  step press b
  step xdotool type --delay 60 aaaaaaaaaaaaaaaaaaa
  at 30 10; step xdotool click 4
  step press Return
  step press Right
  step press space
  step xdotool key ctrl+s
  sleep "$save"
  step press Escape
}

# Types characters beyond ASCII as text on the board below the player (xdotool gives each a
# key of its own), then Ctrl+S and Escape. check_typing WORLD KELMO_WORLD: the world saved
# holds them as the font's codes: ☺ is code 1, which the dump writes as \x01; €, which the
# font lacks, is dropped.
#   drive_typing STEP_PAUSE SAVE_PAUSE (seconds)
drive_typing() {
  local pause=$1 save=$2
  step() { "$@"; sleep "$pause"; }
  step press Down
  step press t
  step xdotool type --delay 150 'é½─☺€x'
  step press Escape
  step xdotool key ctrl+s
  sleep "$save"
  step press Escape
}
check_typing() {
  "$2" dump "$1" | grep -qF 'text 30,14 yellow "é½─\x01x"' ||
    fail "the characters typed are not the text tiles saved: $("$2" dump "$1" | grep '^text')"
}
