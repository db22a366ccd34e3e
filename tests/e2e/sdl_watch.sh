#!/usr/bin/env bash
# End-to-end test of kelmo --watch in a window under Xvfb: a save by rename redraws the
# title screen's board with the new source; a save that does not compile keeps that board,
# flashes its error on the message row and prints it on standard error; Q then Y end it.
# Usage: sdl_watch.sh KELMO_EXECUTABLE [--inside WORKDIR]   (exit 77: skipped)
set -u
kelmo=$1
source "$(dirname "$0")/xvfb_window.sh"
[ "${2:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo"

work=$3
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A board whose third row holds a wall of COLOUR; EXTRA lines follow the source.
save() {
  printf 'startboard 0\nlegend # solid %s\nboard 0 "Watched"\n|\n|\n|####################\n%s' \
    "$1" "${2:-}" >"$work/watched.part"
  mv "$work/watched.part" "$work/watched.kwt"
}
save yellow
"$kelmo" --windowed --seed 1 --watch "$work/watched.kwt" >"$work/out.txt" 2>&1 &
pid=$!

find_window
# settled ROW C0 C1: the digest of those cells once two reads 0.3 s apart agree (a board
# that comes in is drawn over a few frames).
settled() {
  local now last="" until
  until=$(deadline)
  now=$(read_screen row "$@")
  while [ "$now" != "$last" ] && [ "$SECONDS" -lt "$until" ]; do
    last=$now
    sleep 0.3
    now=$(read_screen row "$@")
  done
  echo "$now"
}

wait_for_banner
yellow=$(settled 3 1 20)
message=$(read_screen row 25 1 60)

save red
row_changes "$yellow" 3 1 20 || fail "the saved source did not show"
red=$(settled 3 1 20)

save green "stat 1,1 cycle x"
row_changes "$message" 25 1 60 || fail "no error flashed on the message row"
[ "$(read_screen row 3 1 20)" = "$red" ] || fail "the running world was not kept"
grep -qF "watched.kwt:7:16: error:" "$work/out.txt" || fail "no error on standard error: $(cat "$work/out.txt")"

quit_with_q_y
echo "PASS: a save showed in the window, a broken save kept the world and flashed its error"
