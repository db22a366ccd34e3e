#!/usr/bin/env bash
# The Windows programs as a console user meets them, under Wine: kelmo.exe is a window
# program and kelmo-world.exe a console one; both print their help within 80 columns
# (kelmo.exe without what Windows lacks) and write UTF-8 text to a console through the
# wide calls, whatever its code page; a world given by a full or a relative Windows path
# makes the file selector list that world's folder.
# Usage: console_test.sh KELMO_EXE KELMO_WORLD_EXE (77: skipped)
set -u
exe=$(realpath "$1")
tool=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
command -v wine >/dev/null || { echo "SKIPPED: wine is not installed"; exit 77; }
: "${WINEPREFIX:?set WINEPREFIX: ctest gives the prefix of the build folder}"
command -v script >/dev/null || { echo "SKIPPED: script (util-linux) is not installed"; exit 77; }
wine_run="$here/../../../tools/wine-run.sh"
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem\s*[0-9a-f]*\s*//p'; }
[ "$(subsystem "$exe")" = "(Windows GUI)" ] || fail "kelmo.exe is of the subsystem $(subsystem "$exe")"
[ "$(subsystem "$tool")" = "(Windows CUI)" ] || fail "kelmo-world.exe is of the subsystem $(subsystem "$tool")"
# Both carry an icon (types 3 and 14), version information (16) and a manifest (24).
version=$("$wine_run" "$exe" --version | cut -d" " -f2)
for program in "$exe" "$tool"; do
  resources() { python3 "$here/pe_resources.py" "$program" "$@"; }
  [ "$(resources types | tr '\n' ' ')" = "3 14 16 24 " ] || fail "$program holds the resources $(resources types)"
  resources version | grep -qx "ProductVersion=$version" || fail "$program: version $(resources version)"
  resources version | grep -qx "OriginalFilename=$(basename "$program")" || fail "$program: $(resources version)"
  resources manifest | grep -q "<dpiAwareness.*PerMonitorV2" || fail "$program: the manifest claims no DPI awareness"
  resources manifest | grep -q "<activeCodePage.*UTF-8</activeCodePage>" || fail "$program: the manifest asks no UTF-8"
done

for program in "$exe" "$tool"; do
  help=$("$wine_run" "$program" --help) || fail "$program --help ended with $?"
  wide=$(printf '%s\n' "$help" | awk 'length($0) > 79' | head -n 3)
  [ -z "$wide" ] || fail "$(basename "$program") --help has lines wider than 79 columns: $wide"
  [[ $help != *--watch* && $help != *--terminal* ]] || fail "$(basename "$program") --help offers what Windows lacks"
done

# In a console (a pseudo-terminal, which Wine makes a console of) a name that is not
# ASCII reads back as UTF-8. script -e ends with the program's status.
console() { script -qec "$(printf '%q ' wine "$@")" /dev/null | sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g'; }
said=$(console "$exe" --dir 'C:\Spiele Ärger\leer')
[[ $said == *"kelmo: cannot read the folder C:\\Spiele Ärger\\leer"* ]] || fail "kelmo.exe said '$said'"
said=$(console "$tool" check 'C:\Spiele Ärger\welt.kwt')
[[ $said == *"C:\\Spiele Ärger\\welt.kwt"* ]] || fail "kelmo-world.exe said '$said'"

# A world by its full Windows path, and by a relative one, from another folder: the file
# selector lists the world's folder.
worlds="$top/Zweite Welt"
mkdir -p "$worlds" "$top/elsewhere"
cp "$(dirname "$exe")/demo.zzt" "$worlds/zweite welt äö.zzt"
cp "$(dirname "$exe")/demo.zzt" "$worlds/andere.zzt"
full=$(WINEDEBUG=-all winepath -w "$worlds/zweite welt äö.zzt" 2>/dev/null)
for world in "$full" '..\Zweite Welt\zweite welt äö.zzt'; do
  printf 'wait 300\ntap W\nwait 300\nscreen %s\n' "$(WINEDEBUG=-all winepath -w "$top/select.txt" 2>/dev/null)" > "$top/select-script.txt"
  (cd "$top/elsewhere" && "$wine_run" "$exe" --headless --seed 1 --script "$top/select-script.txt" "$world") ||
    fail "the run with '$world' ended with $?"
  grep -q "│. andere.zzt" "$top/select.txt" || fail "with '$world' the selector does not list its folder: $(head -n 20 "$top/select.txt")"
done
echo "PASS: subsystems, help widths, UTF-8 in the console, a world's folder by Windows paths"
