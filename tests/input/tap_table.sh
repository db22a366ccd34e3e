#!/usr/bin/env bash
# The tap table in the automation mode: six taps of Right at six places against the step
# clock (150 ms), for each tap length, and six holds. By default every tap moves the
# player exactly one cell and a hold as far as with --poll-only, which keeps exact
# sampling (taps between two steps are lost).
# Usage: tap_table.sh PATH-TO-KELMO PATH-TO-KELMO-WORLD
set -euo pipefail
kelmo=$1
kelmo_world=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$kelmo_world" compile "$(dirname "$0")/taps.kwt" "$work/taps.zzt" >/dev/null

# steps LENGTH [OPTIONS]: how many cells six taps of LENGTH ms move the player.
steps() {
  local length=$1 i
  shift
  {
    printf 'seed 1\nwait 100\ntap P\nwait 300\n'
    for i in 0 1 2 3 4 5; do
      # Each tap starts 25 ms later against the step clock than the one before.
      printf 'wait %d\ndown Right\n' $((25 * i))
      [ "$length" -gt 0 ] && printf 'wait %d\n' "$length"
      printf 'up Right\nwait %d\n' $((600 - 25 * i - length))
    done
    printf 'screen %s/screen.txt\n' "$work"
  } >"$work/script.txt"
  "$kelmo" --headless --script "$work/script.txt" "$@" "$work/taps.zzt"
  # The player starts in column 1 of row 3.
  sed -n 3p "$work/screen.txt" | awk "{ print index(\$0, \"☻\") - 1 }"
}

row_kept= row_exact=
for length in 0 20 50 80 120 450; do
  kept=$(steps "$length")
  exact=$(steps "$length" --poll-only)
  row_kept+=" $kept" row_exact+=" $exact"
  if [ "$length" -lt 150 ]; then
    [ "$kept" = 6 ] || { echo "FAIL: six taps of $length ms moved $kept cells, not 6"; exit 1; }
    [ "$length" -gt 0 ] || [ "$exact" = 0 ] || { echo "FAIL: with --poll-only instant taps moved $exact cells"; exit 1; }
  else
    [ "$kept" = "$exact" ] || { echo "FAIL: six holds of $length ms moved $kept cells, $exact with --poll-only"; exit 1; }
  fi
done
echo "tap length (ms):  0 20 50 80 120 450(held)"
echo "cells moved:     $row_kept"
echo "with --poll-only:$row_exact"

# A flick of Right made while Shift is held, both let go together between two steps (as
# the page's one-thumb fire does), fires at each of six places against the step clock.
{
  printf 'seed 1\nwait 100\ntap P\nwait 300\n'
  for i in 0 1 2 3 4 5; do
    printf 'down LShift\nwait %d\ndown Right\nwait 10\nup Right\nup LShift\nwait 300\n' $((400 + 25 * i))
  done
  printf 'screen %s/screen.txt\n' "$work"
} >"$work/fire.txt"
"$kelmo" --headless --script "$work/fire.txt" "$work/taps.zzt"
grep -q 'Ammo: 0 ' "$work/screen.txt" || { echo "FAIL: six flicks with Shift held did not fire six shots"; exit 1; }
echo "six flicks of 10 ms with Shift held: six shots"

