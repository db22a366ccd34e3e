#!/usr/bin/env bash
# Measures `kelmo-world map` on a world of 256 boards: a 16 x 16 grid of boards joined by
# exits, each with walls, gems, creatures and a talking object. Prints the wall time, the
# peak memory and the PNG's size at full size and as thumbnails.
#   tools/measure-map.sh [BUILD-FOLDER]    (default: build/release, from the release preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -n "${1:-}" ] || cmake --preset release >/dev/null
cmake --build "$build" --target kelmo-world kelmo_font >/dev/null
tool=$(cd "$build" && pwd)/tools/world/kelmo-world
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/grid.kwt" <<'PY'
import sys
side = 16
out = ["startboard 1", "legend # solid yellow", "legend * gem lightcyan", "legend L lion lightred",
       "legend O object white", "legend @ player white-on-blue"]
for n in range(side * side):
    row, col = divmod(n, side)
    exits = []
    # Board 0 cannot be an exit, so the grid's first cell leads nowhere and is reached by none.
    if row > 0 and n - side > 0: exits.append(f"north {n - side}")
    if row < side - 1: exits.append(f"south {n + side}")
    if col > 0 and n - 1 > 0: exits.append(f"west {n - 1}")
    if col < side - 1: exits.append(f"east {n + 1}")
    out.append(f'board {n} "Room {row},{col}"')
    out.append("exits " + " ".join(exits))
    out.append("+" + "-" * 60 + "+")
    for y in range(1, 26):
        line = "".join("#" if (x + y * 3 + n) % 11 == 0 else "*" if (x * y + n) % 37 == 0 else " "
                       for x in range(1, 61))
        if y == 5: line = line[:9] + "L" + line[10:29] + "O" + line[30:]
        if y == 13: line = line[:29] + "@" + line[30:]
        out.append("|" + line.rstrip())
    out.append("+" + "-" * 60 + "+")
    out += ["stat @ cycle 1", "stat L cycle 2", "stat O cycle 3", "program", f"Room {n} says hello.", "end"]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
"$tool" compile "$work/grid.kwt" "$work/grid.zzt"
echo "world: 256 boards, $(stat -c %s "$work/grid.zzt") bytes"

for scale in 1 0.5 0.25; do
  python3 - "$tool" "$work/grid.zzt" "$work/map.png" "$scale" <<'PY'
import os, resource, subprocess, sys, time
tool, world, png, scale = sys.argv[1:]
start = time.monotonic()
subprocess.run([tool, "map", "--scale", scale, world, png], check=True)
seconds = time.monotonic() - start
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
with open(png, "rb") as f:
    head = f.read(24)
width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
print(f"scale {scale}: {seconds:.2f} s, peak {peak:.0f} MiB, {width} x {height} px, "
      f"{os.path.getsize(png) / 1e6:.2f} MB PNG")
PY
done
