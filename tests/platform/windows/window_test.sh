#!/usr/bin/env bash
# The Windows player under Wine on Xvfb, in a fresh Wine prefix (Direct3D renderer gdi).
#   exclusive: a 640 x 350 X screen, which offers the 640 x 350 mode: no centring.
#   desktop:   a 1024 x 768 Wine virtual desktop, which offers 640 x 400 and 640 x 480 but
#              not 640 x 350: the picture is centred in the mode chosen.
#   windowed:  --windowed, the GDI window.
#   fallback:  a plain 1024 x 768 X screen, where no 640-wide mode can be set: the player
#              opens the window instead and says so on the message row for a few seconds;
#              Alt+Enter then keeps the window as it was and says so too.
# Full screen, Alt+Enter switches to a window and back.
# The title screen's sidebar equals the automation mode's picture pixel for pixel; full
# screen so do the file selector listing mixed-case names and a damaged world's result
# code, and keys pressed through xdotool play the demo (W, Enter, P, arrows, Shift+arrow,
# Q, Y); a click ends the player with status 0.
# Usage: window_test.sh KELMO_EXE exclusive|desktop|windowed|fallback [--inside WORKDIR] (77: skipped)
set -u
exe=$1
mode=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../e2e/xvfb_window.sh"
if [ "${3:-}" != "--inside" ]; then
  command -v wine >/dev/null || { echo "SKIPPED: wine is not installed"; exit 77; }
  [ "$mode" = exclusive ] && export XVFB_SCREEN=640x350x24
  run_in_xvfb "$0" "$exe" "$mode"
fi
work=$4
source "$here/fresh_prefix.sh"
if [ "$mode" = desktop ]; then
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
  wineserver -k  # the desktop takes effect with the next server
  wineserver -w
fi

# A folder of mixed-case names with a damaged world first, and the automation mode's
# pictures of the title screen, the file selector and the damaged world's result code,
# which the window must show, and those of the demo's title screen and game.
worlds="$work/Wörlds"
mkdir -p "$worlds"
cp "$(dirname "$exe")/demo.zzt" "$worlds/Demo.ZZT"
cp "$(dirname "$exe")/demo.zzt" "$worlds/second Näme.zzt"
head -c 300 "$(dirname "$exe")/demo.zzt" > "$worlds/Broken.zzt"
{
  printf 'wait 500\npng %s\ntap W\nwait 300\npng %s\ntap Enter\nwait 500\npng %s\n' \
    "$work/title.png" "$work/selector.png" "$work/broken.png"
  # Then the demo, opened from the selector, and its game, as the window plays them below.
  printf 'tap W\nwait 300\ntap Down\nwait 300\ntap Enter\nwait 500\npng %s\ntap P\nwait 500\npng %s\n' \
    "$work/demo-title.png" "$work/game.png"
} > "$work/pictures.txt"
"$here/../../../tools/wine-run.sh" "$exe" --headless --seed 1 --dir "$worlds" --script "$work/pictures.txt" \
  >/dev/null 2>&1 || fail "the automation mode's pictures"

options=(--seed 1 --dir "$worlds")
[ "$mode" = windowed ] && options+=(--windowed)
wine "$exe" "${options[@]}" >"$work/out.txt" 2>&1 &
pid=$!

# The window that shows the picture: the form, or the desktop that holds it.
name='^Form1$'
[ "$mode" = desktop ] && name='Wine desktop$'
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "$name" | head -n 1)
[ -n "$wid" ] || fail "no window $name appeared: $(cat "$work/out.txt")"

# place: the picture's top left on the screen, centred in the window (scaled in a window).
place() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  px=$((X + (WIDTH - 640) / 2))
  py=$((Y + (HEIGHT - 350) / 2))
}
picture() { python3 "$here/xwd_picture.py" "$work/Xvfb_screen0" "$px" "$py" "$@"; }
sidebar() { picture digest 61 1 80 25; }
board() { picture digest 1 1 60 25; }

until=$(deadline)
while :; do
  place
  case $mode in
    exclusive) [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 350 ] && picture equals "$work/title.png" 61 1 80 25 && break ;;
    desktop) [ "$WIDTH" = 640 ] && [ "$HEIGHT" -gt 350 ] && picture equals "$work/title.png" 61 1 80 25 && break ;;
    windowed|fallback) [ "$WIDTH" -gt 640 ] && read_screen banner && break ;;
  esac
  kill -0 "$pid" 2>/dev/null || fail "the player ended early: $(cat "$work/out.txt")"
  [ "$SECONDS" -lt "$until" ] || fail "the title screen did not show as the automation mode's (window ${WIDTH}x${HEIGHT})"
  sleep 0.2
done
echo "the title screen shows; the window is ${WIDTH} x ${HEIGHT}"
# note_comes_and_goes WHAT: the note's blue paper on row 25 (no world: the row is black
# else), then the board's row again.
note_comes_and_goes() {
  local until
  until=$(deadline)
  until [ "$(read_screen player 25)" != 0 ]; do
    [ "$SECONDS" -lt "$until" ] || { place; fail "no note on the message row $1 (window ${WIDTH}x${HEIGHT} at $X,$Y, row 25: $(read_screen player 25))"; }
    sleep 0.2
  done
  until [ "$(read_screen player 25)" = 0 ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the note $1 stays on the message row"
    sleep 0.5
  done
}
if [ "$mode" = fallback ]; then  # said at the start, and when Alt+Enter cannot go full screen
  note_comes_and_goes "at the start"
  size="$WIDTH x $HEIGHT"
  xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool keydown alt key Return keyup alt
  note_comes_and_goes "after Alt+Enter"
  place
  [ "$WIDTH x $HEIGHT" = "$size" ] || fail "Alt+Enter left the window at $WIDTH x $HEIGHT, not $size"
fi
case $mode in windowed|fallback) xdotool mousemove --window "$wid" 10 10 click 1; wait_for_exit "a click"; echo PASS; exit 0 ;; esac
[ "$mode" = desktop ] && { [ "$HEIGHT" = 400 ] || [ "$HEIGHT" = 480 ] || fail "mode ${WIDTH}x${HEIGHT}"; }

xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true

# geometry_becomes TEST WHAT: waits until the window's geometry passes TEST.
geometry_becomes() {
  local until
  until=$(deadline)
  until place && eval "$1"; do
    [ "$SECONDS" -lt "$until" ] || fail "$2 (window ${WIDTH}x${HEIGHT} at $X,$Y)"
    sleep 0.2
  done
}
if [ "$mode" = exclusive ]; then  # Alt+Enter: into a window and back into the mode
  xdotool keydown alt key Return keyup alt
  geometry_becomes '[ "$Y" -gt 0 ] && [ "$HEIGHT" -lt 350 ]' "Alt+Enter did not open a window"
  xdotool mousemove --window "$wid" 100 100
  timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool keydown alt key Return keyup alt
  geometry_becomes '[ "$X$Y" = 00 ] && [ "$HEIGHT" = 350 ] && picture equals "$work/title.png" 61 1 80 6' \
    "a second Alt+Enter did not go back to full screen"
fi

# changes WHAT DIGEST-FUNCTION BEFORE: waits until the digest differs from BEFORE.
changes() {
  local until
  until=$(deadline)
  while [ "$($2)" = "$3" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the player ended after $1: $(cat "$work/out.txt")"
    [ "$SECONDS" -lt "$until" ] || fail "$1 changed nothing"
    sleep 0.1
  done
}
# shows WHAT PNG C0 R0 C1 R1: waits until those cells are the automation mode's.
shows() {
  local until
  until=$(deadline)
  until picture equals "$2" "${@:3}"; do
    kill -0 "$pid" 2>/dev/null || fail "the player ended before $1: $(cat "$work/out.txt")"
    [ "$SECONDS" -lt "$until" ] || fail "$1 does not show as in the automation mode"
    sleep 0.2
  done
}
press w; shows "the selector's list of mixed-case names" "$work/selector.png" 7 4 51 21
press Return; shows "the damaged world's result code" "$work/broken.png" 1 1 60 25
before=$(sidebar)
press w; changes "W (the selector again)" sidebar "$before"
list() { picture digest 7 4 51 21; }
before=$(list)
press Down; changes "Down (the next world)" list "$before"
before=$(board)
press Return; changes "Enter (open the demo)" board "$before"
shows "the title screen with the demo" "$work/demo-title.png" 61 1 80 25
press p; shows "the game's sidebar" "$work/game.png" 61 1 80 25
for key in Right Left Up Down; do  # from the start, clear of the guide above
  before=$(board)
  xdotool keydown "$key"; sleep 0.2; xdotool keyup "$key"
  changes "$key" board "$before"
done
# Shift+arrow fires instead of moving (with no ammunition nothing shows): the board stays;
# the same arrow without Shift then moves the player.
before=$(board)
xdotool keydown shift keydown Right; sleep 0.3; xdotool keyup Right keyup shift
sleep 0.5
[ "$(board)" = "$before" ] || fail "Shift+Right moved the player"
xdotool keydown Right; sleep 0.2; xdotool keyup Right
changes "Right after Shift+Right" board "$before"
before=$(sidebar)
press q; changes "Q (the exit prompt)" sidebar "$before"
press y
until=$(deadline)
until picture equals "$work/title.png" 61 1 80 6; do
  kill -0 "$pid" 2>/dev/null || fail "the player ended after Y: $(cat "$work/out.txt")"
  [ "$SECONDS" -lt "$until" ] || fail "Y did not end the game"
  sleep 0.2
done
xdotool click 1
wait_for_exit "a click"
echo "PASS"
