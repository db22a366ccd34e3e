#!/usr/bin/env bash
# A session in the window under Xvfb, played with xdotool and recorded with --record, then
# replayed headless: the picture Print Screen saved near the end of the live session and
# the replay's picture at the line the recording noted for it are the same image. The
# world (roaming.kwt) has lions and tigers roaming in view, so that picture depends on the
# seed and on the game step each key change fell in.
# Usage: record_replay.sh KELMO KELMO_WORLD CASE [--inside WORKDIR]
#   CASE: click  a walk, ended by a click on the window
#         focus  the window loses focus while a key is held (and the seed is the time of day's)
#         stall  the player is stopped for two seconds mid-walk, so the step clock resynchronises
#         kill   the player is killed: the recording written so far still replays
#         close  the window's close button ends the player: status 0, the recording complete
# (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
kelmo_world=$(realpath "$2")
case=$3

source "$(dirname "$0")/xvfb_window.sh"
[ "${4:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$kelmo_world" "$case"

work=$5
recording=$work/session.txt
# The session goes to a file beside the recording until the player ends.
live_recording() {
  local file
  for file in "$recording".partial-*; do [ -f "$file" ] && { echo "$file"; return; }; done
  echo "$recording"
}
fail() {
  echo "FAIL ($case): $*"
  [ -f "$recording" ] && { echo "--- recording ---"; cat "$recording"; }
  [ -n "${pid:-}" ] && kill -CONT "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
  exit 1
}
world=$work/roaming.zzt
"$kelmo_world" compile "$(dirname "$0")/roaming.kwt" "$world" || fail "cannot compile the test world"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
options=(--windowed --record "$recording")
[ "$case" = focus ] || options+=(--seed 5)
mkdir "$work/live"
(cd "$work/live" && exec "$kelmo" "${options[@]}" "$world") >"$work/out.txt" 2>&1 &
pid=$!

find_window
alive() { kill -0 "$pid" 2>/dev/null || fail "the player ended early: $(cat "$work/out.txt")"; }
# recorded LINE: waits until the recording (written as the session goes) holds LINE.
recorded() {
  local until
  until=$(deadline)
  until grep -qx -- "$1" "$(live_recording)" 2>/dev/null; do
    alive
    [ "$SECONDS" -lt "$until" ] || fail "the recording has no line '$1'"
    sleep 0.05
  done
}
# hold KEY SECONDS: the key held for about that long (the time is part of the session).
hold() {
  xdotool keydown "$1"
  recorded "down $2"
  sleep "$3"
  xdotool keyup "$1"
  recorded "up $2"
}

wait_for_banner
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
# P starts the game: the sidebar's row 7 no longer says "Pick a command:".
before=$(read_screen row 7)
hold p P 0.1
row_changes "$before" 7 || fail "P started no game"
hold Up Up 0.4
hold Right Right 0.8

case $case in
  focus)
    # Focus moves to the root window with Left held: the player lets go of every key.
    xdotool keydown Left
    recorded "down Left"
    xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')"
    recorded "up Left"
    xdotool keyup Left
    timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
    hold Down Down 0.3
    ;;
  stall)
    xdotool keydown Left
    recorded "down Left"
    kill -STOP "$pid"
    sleep 2   # the stall itself
    kill -CONT "$pid"
    until=$(deadline)
    until grep -qE '^skip (1[0-9]{3}|[2-9][0-9]{3})$' "$(live_recording)"; do
      alive
      [ "$SECONDS" -lt "$until" ] || fail "no clock jump of a second or more recorded"
      sleep 0.05
    done
    xdotool keyup Left
    recorded "up Left"
    ;;
esac
hold Up Up 0.3

message_row=$(read_screen row 25 1 60)
xdotool key Print
until=$(deadline)
until shot=$(grep -m 1 '^# Print Screen: ' "$(live_recording)" | cut -c 17-) && [ -n "$shot" ]; do
  alive
  [ "$SECONDS" -lt "$until" ] || fail "Print Screen saved no picture"
  sleep 0.05
done
[ -s "$work/live/$shot" ] || fail "no picture $shot in the current folder"
# The message row names the picture for a few seconds.
row_changes "$message_row" 25 1 60 || fail "the message row does not name the picture"

if [ "$case" = kill ]; then
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  # What the session wrote so far stays beside the recording's name.
  recording=$(live_recording)
  [ "$recording" != "$work/session.txt" ] || fail "nothing of the killed session was kept"
else
  # Walk on a little, so the picture is not simply the last one.
  hold Down Down 0.3
  if [ "$case" = close ]; then
    python3 "$(dirname "$0")/close_window.py" "$wid" || fail "cannot send the window its close message"
    wait_for_exit "the close button"
  else
    xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    wait_for_exit "the click"
    [ "$(grep -v '^wait ' "$recording" | tail -n 1)" = click ] || fail "the recording does not end with the click"
  fi
fi

# The replay: the note of the picture becomes a png command.
sed "s|^# Print Screen: .*|png $work/replay.png|" "$recording" >"$work/replay.txt"
mkdir "$work/replay"
(cd "$work/replay" && "$kelmo" --headless --script "$work/replay.txt" "$world") >"$work/replay-out.txt" 2>&1 ||
  fail "the replay failed: $(cat "$work/replay-out.txt")"
cmp -s "$work/live/$shot" "$work/replay.png" || fail "the live picture and the replayed one differ"
echo "PASS ($case): the replayed picture equals the live one"
