#!/usr/bin/env bash
# Every writer on a full disk (a small tmpfs, mounted in a user and mount namespace of the
# test's own) and on /dev/full: the status is 1, the message names the file and the
# reason, the old file stays byte for byte and nothing is left beside it.
# Usage: full_disk.sh KELMO KELMO_WORLD   (exit 77: skipped)
set -u
kelmo=$(realpath "$1")
kelmo_world=$(realpath "$2")
if [ "${3:-}" != --inside ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "SKIP: this machine gives no namespace to mount a small file system in (unshare -rm fails)"
    exit 77
  fi
  exec unshare -rm bash "$0" "$kelmo" "$kelmo_world" --inside
fi

work=$(mktemp -d)
trap 'umount "$work/full" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
full=$work/full
mkdir "$full"
mount -t tmpfs -o size=512k tmpfs "$full" || { echo "SKIP: cannot mount a tmpfs here"; exit 77; }

source=$work/mine.kwt
printf 'board 0 "Full"\ntext 2,2 yellow "A world too large for the disk left"\n' >"$source"
"$kelmo_world" compile "$source" "$work/w.zzt" >/dev/null || fail "cannot compile the test world"
script() { printf 'wait 200\n%s\nwait 700\n' "$1" >"$work/$2"; echo "$work/$2"; }
screen=$(script "screen $full/screen.txt" screen.txt)
png=$(script "png $full/shot.png" png.txt)
gif=$(script "gif $full/anim.gif 500" gif.txt)
waits=$(script "" waits.txt)

# The old files, then a filler that takes the rest of the disk.
for name in w.zzt out.kwt map.png screen.txt shot.png anim.gif; do head -c 4000 /dev/urandom >"$full/$name"; done
cp -a "$full" "$work/before"
dd if=/dev/zero of="$full/filler" bs=1k 2>/dev/null

cases=(
  "$kelmo_world compile $source $full/w.zzt|cannot write $full/w.zzt: No space left on device"
  "$kelmo_world compile $source /dev/full|cannot write /dev/full: No space left on device"
  "$kelmo_world dump $work/w.zzt $full/out.kwt|cannot write $full/out.kwt: No space left on device"
  "$kelmo_world dump $work/w.zzt|cannot write standard output: No space left on device"
  "$kelmo_world map --scale 0.5 $work/w.zzt $full/map.png|$work/w.zzt: error: cannot write $full/map.png: No space left on device"
  "$kelmo --headless --script $screen $work/w.zzt|cannot write $full/screen.txt: No space left on device"
  "$kelmo --headless --script $png $work/w.zzt|cannot write $full/shot.png: No space left on device"
  "$kelmo --headless --script $gif $work/w.zzt|cannot write $full/anim.gif: No space left on device"
  "$kelmo --headless --script $waits --watch $source --out $full/w.zzt|cannot write $full/w.zzt: No space left on device"
)
for entry in "${cases[@]}"; do
  command=${entry%%|*}
  message=${entry#*|}
  if [[ $command == *" dump $work/w.zzt" ]]; then
    $command >/dev/full 2>"$work/stderr"
  else
    $command >/dev/null 2>"$work/stderr"
  fi
  status=$?
  [ "$status" = 1 ] || fail "$command: status $status, not 1: $(cat "$work/stderr")"
  grep -qF -- "$message" "$work/stderr" || fail "$command: no '$message' in: $(cat "$work/stderr")"
  for name in w.zzt out.kwt map.png screen.txt shot.png anim.gif; do
    cmp -s "$work/before/$name" "$full/$name" || fail "$command: the old $name changed"
  done
  leftover=$(ls "$full" | grep -v -x -e filler -e w.zzt -e out.kwt -e map.png -e screen.txt -e shot.png -e anim.gif)
  [ -z "$leftover" ] || fail "$command: left $leftover beside the old files"
  echo "ok: $command"
done
echo "PASS: every writer on a full disk kept the old file and said why"
