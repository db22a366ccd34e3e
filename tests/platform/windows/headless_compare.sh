#!/usr/bin/env bash
# The Windows build's automation mode against the native build's: the same scripts, run in
# a folder whose name is not ASCII, must give byte-equal screen dumps, PNG and GIF files.
# The scripts play the demo, list a folder of mixed-case names in the file selector, and
# open a damaged world, whose result code the title screen shows. --terminal and --watch
# are refused.
# Usage: headless_compare.sh KELMO_EXE NATIVE_BUILD_DIR (exit 77: no native build)
set -u
exe=$1
native=$2/kelmo
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$native" ] || { echo "SKIPPED: no native player at $native"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
top=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$top"' EXIT
worlds="$top/wörlds äb"
mkdir -p "$worlds"
cp "$(dirname "$exe")/demo.zzt" "$worlds/Demo.ZZT"
cp "$(dirname "$exe")/demo.zzt" "$worlds/second Näme.zzt"
head -c 300 "$(dirname "$exe")/demo.zzt" > "$worlds/Broken.zzt"

# name WORLD SCRIPT: the scripts, each writing its pictures to @OUT@.
play=$(cat "$here/../../support/guide_walk.txt"; printf 'screen @OUT@/walk.txt\npng @OUT@/walk.png\n')
play+=$'\ngif @OUT@/walk.gif 2000\n'
select=$'wait 200\ntap W\nwait 300\nscreen @OUT@/select.txt\ntap Down\nwait 100\ntap Enter\nwait 500\nscreen @OUT@/second.txt\npng @OUT@/second.png\n'
broken=$'wait 300\nscreen @OUT@/broken.txt\npng @OUT@/broken.png\n'
run() {  # run OUT PLAYER...: every script, its pictures in OUT
  local out=$1
  shift
  mkdir -p "$out"
  printf '%s' "${play//@OUT@/$out}" > "$out/play.txt"
  printf '%s' "${select//@OUT@/$out}" > "$out/select-script.txt"
  printf '%s' "${broken//@OUT@/$out}" > "$out/broken-script.txt"
  "$@" --headless --seed 3 --script "$out/play.txt" "$worlds/Demo.ZZT" || fail "$1: the walk ended with $?"
  "$@" --headless --seed 1 --dir "$worlds" --script "$out/select-script.txt" ||
    fail "$1: the selection ended with $?"
  "$@" --headless --seed 1 --script "$out/broken-script.txt" "$worlds/Broken.zzt" ||
    fail "$1: the damaged world ended with $?"
}
run "$worlds/native" "$native"
wine_run="$here/../../../tools/wine-run.sh"
"$wine_run" "$exe" --version | grep -qx "kelmo [0-9.]*" || fail "kelmo.exe --version"
# What Windows does not have is refused with status 2 and a reason.
for option in --terminal "--watch w.kwt"; do
  # shellcheck disable=SC2086
  said=$("$wine_run" "$exe" $option 2>&1)
  status=$?
  [ "$status" -eq 2 ] && [[ $said == "kelmo: ${option%% *} is not available on Windows"* ]] ||
    fail "$option: status $status, '$said'"
done
run "$worlds/windows" "$wine_run" "$exe"
for f in walk.txt walk.png walk.gif select.txt second.txt second.png broken.txt broken.png; do
  cmp "$worlds/native/$f" "$worlds/windows/$f" || fail "$f differs from the native build's"
done
# The selector shows names in lower case.
for name in "broken.zzt" "demo.zzt" "second n"; do
  grep -q "│. $name" "$worlds/windows/select.txt" || fail "the selector does not list $name"
done
grep -q "^-[0-9]" "$worlds/windows/broken.txt" || fail "the damaged world's result code is not shown"
echo "PASS: the Windows build's screens and pictures equal the native build's"
