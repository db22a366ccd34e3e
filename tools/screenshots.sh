#!/usr/bin/env bash
# Makes the README's screenshots of the demo world with the player's automation mode:
# the title screen, the game screen and an object's message window, and the world's map,
# as PNG files in docs/screenshots/, and the walk between the first two as an animated GIF;
# and the board editor on the demo's workshop, with its palette and an object's program.
#   tools/screenshots.sh [PRESET]    (default: debug)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-debug}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target kelmo kelmo-world >/dev/null
build=build/$preset
out=$PWD/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/demo.zzt" "$work/"

# Holds KEY for N game steps of 150 ms.
hold() { printf 'down %s\nwait %d\nup %s\nwait 40\n' "$1" $((150 * $2)) "$1"; }

# From the start of play: the courtyard walk and the guide's message window.
walk() {
  # collect the ammo, push the boulders, walk into the forest
  hold Up 1; hold Right 17; hold Up 6; hold Left 9; hold Up 3; hold Right 14; hold Down 9; hold Right 5
  echo "wait 300"
  echo "png $out/game.png"
  hold Left 27; hold Up 2   # walk into the guide
  echo "wait 300"
  echo "tap Down"; echo "tap Down"; echo "tap Down"; echo "tap Down"
  echo "wait 300"
  echo "png $out/window.png"
  echo "wait 1200"
}

{
  echo "wait 100"
  echo "tap W"            # the file selector; the demo is the only world listed
  echo "wait 100"
  echo "tap Enter"
  echo "wait 2000"        # let the title board's creatures and dancer move a little
  echo "png $out/title.png"
  echo "tap P"
  echo "wait 100"
  echo "gif $out/demo.gif $(walk | awk '$1 == "wait" { t += $2 } END { print t }')"
  walk
  echo "wait 100"
} > "$work/script"

"$build/kelmo" --headless --seed 1 --dir "$work" --script "$work/script"
"$build/tools/world/kelmo-world" map --scale 0.5 worlds/demo.kwt "$out/map.png"

# The editor: the workshop (the board after the start board), the element palette, and
# the foreman's program (the workshop's first stat after the player).
{
  echo "wait 100"
  echo "tap B"; echo "tap Down"; echo "tap Enter"; echo "wait 300"
  echo "png $out/editor.png"
  echo "tap E"; echo "wait 100"
  echo "png $out/editor-palette.png"
  echo "tap Escape"; echo "tap S"; echo "tap Down"; echo "tap Enter"; echo "tap Enter"
  for _ in 1 2 3 4 5 6; do echo "tap Down"; done
  echo "tap Enter"; echo "wait 600"
  echo "png $out/editor-program.png"
} > "$work/edit-script"
"$build/kelmo" --edit --headless --script "$work/edit-script" "$work/demo.zzt"
echo "wrote $out/title.png, game.png, window.png, demo.gif, map.png, editor.png, editor-palette.png and editor-program.png"
