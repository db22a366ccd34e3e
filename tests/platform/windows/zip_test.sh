#!/usr/bin/env bash
# The Windows ZIP: made by CPack from the build folder, it holds the two programs, the
# font, the demo world and its source, the README for Windows users (UTF-8 with a
# byte-order mark, no Debian paths or links to pictures, within 80 columns) and the
# licences of Kelmo and of the font, with Windows line ends; the programs import only the
# system's DLLs; unpacked, the player plays the demo scripts as the native build does.
# Usage: zip_test.sh BUILD NATIVE_BUILD_DIR
set -u
build=$1
native=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G ZIP -B "$work" >/dev/null) || fail "cpack"
zip=$(ls "$work"/kelmo-*-windows-x86_64.zip 2>/dev/null)
[ -f "$zip" ] || fail "no kelmo-VERSION-windows-x86_64.zip"
folder=$(basename "$zip" .zip)
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected=""
for f in FONT-LICENSE.txt LICENSE.txt MODE437.cpi README.txt demo.kwt demo.zzt kelmo-world.exe kelmo.exe; do
  expected+="$folder/$f "
done
[ "$listed" = "$expected" ] || fail "the ZIP holds $listed"
unzip -q "$zip" -d "$work" || fail "unzip"
for text in README.txt LICENSE.txt FONT-LICENSE.txt; do
  [ -s "$work/$folder/$text" ] || fail "$text is empty"
  lf=$(grep -c $'[^\r]$\|^$' "$work/$folder/$text")
  [ "$lf" -eq 0 ] || fail "$text has $lf lines without a Windows line end"
done
readme=$work/$folder/README.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no byte-order mark"
iconv -f UTF-8 -t UTF-16 "$readme" >/dev/null || fail "README.txt is not UTF-8"
! grep -n '/usr/\|apt \|](\|\.png)\|@VERSION@' "$readme" || fail "README.txt holds what a Windows user cannot use"
wide=$(sed 's/\r$//; 1s/^\xEF\xBB\xBF//' "$readme" | LC_ALL=C.UTF-8 awk 'length($0) > 79' | head -n 3)
[ -z "$wide" ] || fail "README.txt has lines wider than 79 columns: $wide"
grep -q "GNU GENERAL PUBLIC LICENSE" "$work/$folder/FONT-LICENSE.txt" || fail "FONT-LICENSE.txt lacks the licence's text"
cmp "$work/$folder/demo.kwt" "$here/../../../worlds/demo.kwt" || fail "demo.kwt is not the demo world's source"
for exe in kelmo.exe kelmo-world.exe; do
  x86_64-w64-mingw32-objdump -p "$work/$folder/$exe" >"$work/headers.txt" || fail "objdump cannot read $exe"
  dlls=$(sed -n 's/^\s*DLL Name: //p' "$work/headers.txt" | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
  # A program imports KERNEL32 at least: an empty list means the headers were not read.
  [[ " $dlls" == *" KERNEL32.DLL "* ]] || fail "$exe imports no KERNEL32.DLL (its imports read as '$dlls')"
  for dll in $dlls; do
    case $dll in
      ADVAPI32.DLL|DDRAW.DLL|DINPUT.DLL|GDI32.DLL|KERNEL32.DLL|MSVCRT.DLL|SHELL32.DLL|USER32.DLL|WINMM.DLL) ;;
      *) fail "$exe imports $dll, not a system DLL" ;;
    esac
  done
done
bash "$here/headless_compare.sh" "$work/$folder/kelmo.exe" "$native"
