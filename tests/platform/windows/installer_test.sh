#!/usr/bin/env bash
# The installer under Wine on Xvfb, in a fresh Wine prefix: a silent install for the
# current user and one for all users put the files into the usual folder, a Start-menu
# entry, the file types .zzt, .sav and .brd, and an entry in the list of programs; a world
# opened through its file type (wine start) plays in the player (in its window: a plain
# 1024 x 768 screen has no mode for it), whose title bar names it in its own letters; the
# Start-menu entry starts the player; the silent uninstall leaves none of the files,
# shortcuts or registry keys.
# Usage: installer_test.sh SETUP_EXE [--inside WORKDIR] (77: skipped)
set -u
setup=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/xvfb_window.sh"
if [ "${2:-}" != "--inside" ]; then
  command -v wine >/dev/null || { echo "SKIPPED: wine is not installed"; exit 77; }
  run_in_xvfb "$0" "$setup"
fi
work=$3
source "$here/fresh_prefix.sh"

# unix PATH: the Unix path of a Windows path, its %VARIABLES% filled in.
unix() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r')" 2>/dev/null; }
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
# within SECONDS TEST...: waits until the command TEST succeeds.
within() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.3
  done
}

files="kelmo.exe kelmo-world.exe MODE437.cpi demo.zzt demo.kwt README.txt LICENSE.txt FONT-LICENSE.txt uninstall.exe"
mkdir -p "$work/Welten"
cp "$(dirname "$setup")/demo.zzt" "$work/Welten/zweite Welt äö.zzt"
for mode in CurrentUser AllUsers; do
  if [ "$mode" = CurrentUser ]; then
    root=HKCU folder='%LOCALAPPDATA%\Programs\Kelmo' menu='%APPDATA%'
  else
    root=HKLM folder='%ProgramFiles%\Kelmo' menu='%ProgramData%'
  fi
  wine "$setup" /S "/$mode" || fail "$mode: the installer ended with $?"
  dir=$(unix "$folder")
  lnk="$(unix "$menu")/Microsoft/Windows/Start Menu/Programs/Kelmo.lnk"
  for f in $files; do [ -s "$dir/$f" ] || fail "$mode: no $f in $dir"; done
  [ -s "$lnk" ] || fail "$mode: no Start-menu entry $lnk"
  for ext in .zzt .sav .brd; do
    wine reg query "$root\\Software\\Classes\\$ext" /ve 2>/dev/null | grep -q "Kelmo.World" ||
      fail "$mode: $ext is not Kelmo's"
  done
  wine reg query "$root\\Software\\Classes\\Kelmo.World\\shell\\open\\command" /ve 2>/dev/null |
    grep -qF 'kelmo.exe" "%1"' || fail "$mode: no command opens a world"
  wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelmo" /v UninstallString \
    2>/dev/null | grep -q 'uninstall.exe' || fail "$mode: no entry in the list of programs"

  # Opening a world file starts the player with it. (Wine's file types read only the
  # machine's classes, not the current user's: there the keys above show it.)
  if [ "$mode" = AllUsers ]; then
    (cd "$work/Welten" && wine start /unix "$work/Welten/zweite Welt äö.zzt")
    wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kelmo - ZWEITE WELT' | head -n 1)
    [ -n "$wid" ] || fail "opening a .zzt file showed no player named after the world"
    title=$(xdotool getwindowname "$wid")
    [ "$title" = "Kelmo - ZWEITE WELT äö" ] || fail "the title bar reads '$title'"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    within 60 bash -c '! xdotool search --name "^Kelmo - " >/dev/null' || fail "a click did not end the player"
    # The Start-menu entry starts the player: its title screen shows (in the window that
    # stays: the start-up without a mode made one before it).
    wine start /unix "$lnk"
    shows_title() {
      wid=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | tail -n 1)
      [ -n "$wid" ] && eval "$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null)" && read_screen banner
    }
    within 60 shows_title || fail "the Start-menu entry showed no title screen"
    xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    within 60 bash -c '! xdotool search --onlyvisible --name "^Form1$" >/dev/null' || fail "a click did not end the player"
  fi

  wine "$dir/uninstall.exe" /S || fail "$mode: the uninstaller ended with $?"
  # The uninstaller runs on from a copy of itself.
  within 60 test ! -e "$dir" || fail "$mode: the uninstall left $(ls "$dir")"
  [ ! -e "$lnk" ] || fail "$mode: the uninstall left the Start-menu entry"
  for key in Classes\\.zzt Classes\\.sav Classes\\.brd Classes\\Kelmo.World Kelmo \
             Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelmo; do
    ! key_exists "$root\\Software\\$key" || fail "$mode: the uninstall left the key $root\\Software\\$key"
  done
  echo "$mode: installed and uninstalled without a trace"
done
echo PASS
