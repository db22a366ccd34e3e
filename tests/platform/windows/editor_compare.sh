#!/usr/bin/env bash
# The Windows build's editor against the native build's: one scripted session (keys with
# Ctrl, clicks, a drag, the palette, text, undo, a save) in a folder whose name is not
# ASCII must save the same bytes and show the same screens.
# Usage: editor_compare.sh KELMO_EXE NATIVE_BUILD_DIR (exit 77: no native build)
set -u
exe=$1
native=$2/kelmo
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$native" ] || { echo "SKIPPED: no native player at $native"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
script=$'wait 50\ntap Right\ntap Space\nclick 5 5\ndrag 5 7 10 7\nrclick 5 7\ntap E\nclick 25 3\nclick 20 20\n'
script+=$'tap T\ntap H\ntap I\ntap Escape\ndown LControl\ntap Z\nup LControl\nwait 50\nscreen @OUT@/edited.txt\n'
script+=$'down LControl\ntap S\nup LControl\nwait 50\nscreen @OUT@/saved.txt\n'
run() {  # run OUT PLAYER...: the session on a new world in OUT
  local out=$1
  shift
  mkdir -p "$out"
  printf '%s' "${script//@OUT@/$out}" >"$out/script.txt"
  (cd "$out" && "$@" --edit --headless --script script.txt wörld.zzt) || fail "$1: the session ended with $?"
}
run "$top/nätive" "$(realpath "$native")"
run "$top/windows" "$(cd "$here/../../../tools" && pwd)/wine-run.sh" "$(realpath "$exe")"
for f in wörld.zzt edited.txt saved.txt; do
  cmp "$top/nätive/$f" "$top/windows/$f" || fail "$f differs from the native build's"
done
grep -q "Saved" "$top/windows/saved.txt" || fail "the save is not reported"
echo "PASS: the Windows build's editor saves and shows what the native build's does"
