# Checks shared by the install and the package tests; sourced, not run.
# Each check prints what is wrong and returns non-zero.

fail() { echo "FAIL: $*"; exit 1; }

# The files (and links, with their targets) under ROOT, one a line, sorted.
list_files() {
  (cd "$1" && find . \( -type f -printf '%P\n' \) -o \( -type l -printf '%P -> %l\n' \) | sort)
}

# The layout every installation has; LAUNCHER_DIR is where the link that starts the
# player lives (bin, or games in the package).
expected_files() {
  local launcher_dir=$1
  {
    echo "bin/kelmo-world -> ../lib/kelmo/kelmo-world"
    echo "${launcher_dir}/kelmo -> ../lib/kelmo/kelmo"
    printf "lib/kelmo/%s\n" kelmo kelmo-world MODE437.cpi demo.zzt
    echo "share/applications/kelmo.desktop"
    echo "share/mime/packages/kelmo.xml"
    for size in 16 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/kelmo.png"; done
    echo "share/man/man6/kelmo.6.gz"
    echo "share/man/man1/kelmo-world.1.gz"
    printf "share/doc/kelmo/%s\n" README.md world-format.md object-language.md copyright changelog.gz
  } | sort
}

# Runs the installed player LAUNCHER as the desktop does, from another folder, on the
# installed demo WORLD: its title screen and picture must match the build's own player's
# (BUILD/kelmo) on the build's demo world for the same script, which proves the font was
# found beside the real executable. Then on a copy of the world in yet another folder,
# whose folder the selector must list, and on its own, when the selector lists the
# player's own folder with the demo world.
check_player() {
  local launcher=$1 build=$2 version=$3 work=$4 world=$5
  local v
  v=$("$launcher" --version) || fail "$launcher --version failed"
  [ "$v" = "kelmo $version" ] || fail "$launcher --version printed '$v', not 'kelmo $version'"

  mkdir -p "$work/worlds" "$work/elsewhere"
  for run in installed reference; do
    mkdir -p "$work/$run"
    printf 'wait 300\nscreen %s\npng %s\n' "$work/$run/title.txt" "$work/$run/title.png" >"$work/$run/script"
  done
  (cd "$work/elsewhere" && "$launcher" --headless --seed 1 --script "$work/installed/script" "$world") ||
    fail "the installed player ended with status $?"
  "$build/kelmo" --headless --seed 1 --script "$work/reference/script" "$build/demo.zzt" ||
    fail "the build's player ended with status $?"
  cmp -s "$work/installed/title.txt" "$work/reference/title.txt" ||
    fail "the installed player's title screen differs from the build's"
  cmp -s "$work/installed/title.png" "$work/reference/title.png" ||
    fail "the installed player's picture differs from the build's"
  grep -q 'Press P to play the demo' "$work/installed/title.txt" ||
    fail "the title screen does not show the world: $(head -n 25 "$work/installed/title.txt")"

  cp "$world" "$work/worlds/tour.zzt"
  printf 'wait 100\ntap W\nwait 200\nscreen %s\n' "$work/tour.txt" >"$work/tour.script"
  (cd "$work/elsewhere" && "$launcher" --headless --script "$work/tour.script" "$work/worlds/tour.zzt") ||
    fail "the installed player on a world of another folder ended with status $?"
  grep -q '» tour\.zzt' "$work/tour.txt" ||
    fail "the selector does not list the world's folder: $(head -n 25 "$work/tour.txt")"

  printf 'wait 100\ntap W\nwait 200\nscreen %s\n' "$work/own.txt" >"$work/own.script"
  (cd "$work/elsewhere" && "$launcher" --headless --script "$work/own.script") ||
    fail "the installed player without a world ended with status $?"
  grep -q '» demo\.zzt' "$work/own.txt" ||
    fail "the selector does not list the player's own folder: $(head -n 25 "$work/own.txt")"
}

# The world tool, run from another folder, dumps the installed demo world, the dump
# compiles back to it, the checker passes it, and its map (drawn with the font beside the
# real tool) is the build's own tool's map.
check_world_tool() {
  local tool=$1 build=$2 world=$3 work=$4
  mkdir -p "$work/elsewhere"
  cd "$work/elsewhere"
  "$tool" dump "$world" >"$work/demo.kwt" || fail "$tool dump $world failed"
  [ -s "$work/demo.kwt" ] || fail "$tool dump wrote nothing"
  "$tool" compile "$work/demo.kwt" "$work/again.zzt" || fail "$tool compile of the dump failed"
  cmp -s "$work/again.zzt" "$world" || fail "the dump of $world does not compile back to it"
  "$tool" check --quiet "$world" >"$work/check.txt" 2>&1 || fail "$tool check: $(cat "$work/check.txt")"
  "$tool" map "$world" "$work/map.png" 2>"$work/map.txt" || fail "$tool map: $(cat "$work/map.txt")"
  "$build/tools/world/kelmo-world" map "$world" "$work/reference-map.png" || fail "the build's kelmo-world map failed"
  cmp -s "$work/map.png" "$work/reference-map.png" || fail "the installed tool's map differs from the build's"
  cd - >/dev/null
}

# The desktop entry, the file type, the icons and the manual pages under SHARE.
check_desktop_files() {
  local share=$1 work=$2 out
  out=$(desktop-file-validate "$share/applications/kelmo.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx 'Exec=kelmo %f' "$share/applications/kelmo.desktop" || fail "the desktop entry does not pass the file"
  grep -qx 'MimeType=application/x-kelmo-world;' "$share/applications/kelmo.desktop" ||
    fail "the desktop entry does not claim world files"

  local mime=$share/mime/packages/kelmo.xml
  out=$(xmllint --noout "$mime" 2>&1) || fail "xmllint: $out"
  local globs
  globs=$(xmllint --xpath "//*[local-name()='mime-type'][@type='application/x-kelmo-world']/*[local-name()='glob'][@case-sensitive='false']/@pattern" "$mime" 2>&1 | tr -d ' \n')
  [ "$globs" = 'pattern="*.zzt"pattern="*.sav"pattern="*.brd"' ] || fail "the file type's globs are: $globs"

  python3 - "$share/icons/hicolor" <<'PY' || fail "an icon has the wrong size"
import struct, sys
for size in (16, 32, 48, 64, 128, 256):
    path = f"{sys.argv[1]}/{size}x{size}/apps/kelmo.png"
    data = open(path, "rb").read(24)
    if data[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", data[16:24]) != (size, size):
        print(f"{path}: not a {size} x {size} PNG image")
        sys.exit(1)
PY

  local page section
  for page in man6/kelmo.6.gz:KEYS man6/kelmo.6.gz:AUTOMATION\ MODE man1/kelmo-world.1.gz:EXIT\ STATUS; do
    section=${page#*:}
    page=${page%%:*}
    out=$(MANWIDTH=80 man --warnings -l "$share/man/$page" 2>&1 >"$work/page.txt") || fail "man -l $page: $out"
    [ -z "$out" ] || fail "man -l $page warns: $out"
    grep -qx "$section" "$work/page.txt" || fail "$page has no $section section"
  done
}

# The manual pages under SHARE describe what the installed programs' --help lists: each
# option and script command of kelmo is an entry of its page, and each command and
# option of kelmo-world is named in its page.
check_pages_cover_help() {
  local launcher=$1 tool=$2 share=$3 work=$4 word
  MANWIDTH=80 man -l "$share/man/man6/kelmo.6.gz" >"$work/kelmo.page" 2>/dev/null
  MANWIDTH=80 man -l "$share/man/man1/kelmo-world.1.gz" >"$work/kelmo-world.page" 2>/dev/null
  "$launcher" --help >"$work/kelmo.help"
  "$tool" --help >"$work/kelmo-world.help"
  for word in $(sed -nE 's/^  (--[a-z-]+).*/\1/p; s/^ {21}([a-z]+) .*/\1/p' "$work/kelmo.help"); do
    grep -qE -- "^ {7}$word( |,|$)" "$work/kelmo.page" || fail "the kelmo page has no entry for $word of --help"
  done
  for word in $(sed -nE 's/^  ([a-z]+) .*/\1/p' "$work/kelmo-world.help") \
              $(grep -oE -- '--[a-z-]+' "$work/kelmo-world.help" | sort -u); do
    grep -qw -- "$word" "$work/kelmo-world.page" || fail "the kelmo-world page does not name $word of --help"
  done
}
