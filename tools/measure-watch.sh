#!/usr/bin/env bash
# Measures what a save costs `kelmo --watch` on a large source: a world of 256 boards, each
# with 20 talking objects (a world file of about 5.8 MB), padded with comment lines to
# 62 MB, under the 64 MiB a source may take. Prints the wall time and the peak memory of a
# headless watched start (the source read, compiled, checked and loaded, as at each save),
# and of `kelmo-world check` and `compile` on the same source.
#   tools/measure-watch.sh [BUILD-FOLDER]    (default: build/release, from the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -n "${1:-}" ] || cmake --preset release >/dev/null
cmake --build "$build" --target kelmo kelmo-world kelmo_font >/dev/null
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/big.kwt" 62000000 <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2])
boards, objects = 256, 20
parts = []
for b in range(boards):
    lines = [f'board {b} "Board {b}"']
    if b + 1 < boards: lines.append(f"exits east {b + 1}")
    lines.append("+" + "-" * 60 + "+")
    for y in range(1, 26):
        row = ""
        for x in range(1, 61):
            if y in (1, 25) or x in (1, 60): row += "#"
            elif y == 3 and x == 3: row += "@"
            elif y == 5 and 3 <= x < 3 + 2 * objects and x % 2 == 1: row += "O"
            elif (x * 7 + y * 3 + b) % 11 == 0: row += "#"
            else: row += " "
        lines.append("|" + row + "|")
    lines.append("+" + "-" * 60 + "+")
    lines.append("stat @ cycle 1")
    for o in range(objects):
        lines += [f"stat {3 + 2 * o},5 cycle 3 p1 1", "program", f"@obj{o}", "#end", ":touch"]
        lines += [f"This is line {k} of object {o} on board {b}." for k in range(24)]
        lines += [f"#obj{(o + 1) % objects}:touch", "#change gem empty", "#end", "end"]
    parts.append("\n".join(lines) + "\n")
head = "startboard 0\nlegend # solid yellow\nlegend @ player white-on-blue\nlegend O object white\n"
comment = "; " + "commentary " * 8 + "\n"
pad = max(0, size - len(head) - sum(len(p) for p in parts)) // len(comment) // boards
with open(path, "w") as out:
    out.write(head)
    for p in parts: out.write(comment * pad + p)
PY
printf 'wait 100\n' >"$work/script.txt"
measure() {
  local what=$1
  shift
  /usr/bin/time -f "$what: %e s, peak %M KB" "$@" >/dev/null 2>"$work/time.txt" || true
  tail -n 1 "$work/time.txt"
}
echo "source: $(stat -c %s "$work/big.kwt") bytes ($build)"
measure "kelmo --headless --watch (start: compile, check, load)" \
  "$build/kelmo" --headless --watch "$work/big.kwt" --script "$work/script.txt"
measure "kelmo-world check" "$build/tools/world/kelmo-world" check "$work/big.kwt"
measure "kelmo-world compile" "$build/tools/world/kelmo-world" compile "$work/big.kwt" "$work/big.zzt"
echo "world file: $(stat -c %s "$work/big.zzt") bytes"
