#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the window in order under Xvfb: the status is 128 + the
# signal, a recording takes its name (no partial file is left) and replays, and --watch
# leaves no temporary folder.
# Usage: sdl_signals.sh KELMO KELMO_WORLD [--inside WORKDIR]   (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
kelmo_world=$(realpath "$2")
source "$(dirname "$0")/xvfb_window.sh"
[ "${3:-}" = "--inside" ] || run_in_xvfb "$0" "$kelmo" "$kelmo_world"

work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
demo=$(dirname "$kelmo")/demo.zzt

# signalled SIGNAL STATUS OPTIONS...: starts the window, sends SIGNAL at the title screen
# and checks the status.
signalled() {
  local signal=$1 expected=$2 status
  shift 2
  # With job control, so that the player does not start with SIGINT ignored, as the
  # background commands of a script do.
  set -m
  "$kelmo" --windowed "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  set +m
  find_window
  wait_for_banner
  kill "-$signal" "$pid"
  timeout 60 tail --pid="$pid" -f /dev/null || fail "SIG$signal did not end the player"
  wait "$pid"
  status=$?
  pid=
  [ "$status" -eq "$expected" ] || fail "SIG$signal: exit status $status, not $expected: $(cat "$work/out.txt")"
}

for signal in TERM:143 INT:130 HUP:129; do
  rm -f "$work/rec.txt"
  signalled "${signal%:*}" "${signal#*:}" --seed 3 --record "$work/rec.txt" "$demo"
  [ -s "$work/rec.txt" ] || fail "SIG${signal%:*}: the recording was not put in place"
  ! ls "$work"/rec.txt.partial-* >/dev/null 2>&1 || fail "SIG${signal%:*}: a partial recording was left"
  "$kelmo" --headless --script "$work/rec.txt" >"$work/replay.txt" 2>&1 ||
    fail "SIG${signal%:*}: the recording does not replay: $(cat "$work/replay.txt")"
done

mkdir "$work/tmp"
cp "$(dirname "$0")/roaming.kwt" "$work/roaming.kwt"
TMPDIR=$work/tmp signalled HUP 129 --watch "$work/roaming.kwt"
[ -z "$(ls -A "$work/tmp")" ] || fail "the watch left its temporary folder: $(ls "$work/tmp")"
echo "PASS: each signal ended the window with its status, the recording in place and no folder left"
