#!/usr/bin/env bash
# End-to-end test of the window build: under Xvfb the player opens its window, shows the
# title screen's banner, and Q then Y end it with exit status 0. Full screen is checked
# without a window manager too: the window must still cover the screen.
# Usage: sdl_title_quit.sh KELMO_EXECUTABLE windowed|fullscreen [--inside WORKDIR]
# (exit 77: skipped)
set -u
kelmo=$1
mode=$2

if [ "${3:-}" != "--inside" ]; then
  for tool in xvfb-run Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
      exit 77
    fi
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # -fbdir keeps the screen in a file (XWD format), so no screenshot tool is needed.
  xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $work" bash "$0" "$kelmo" "$mode" --inside "$work"
  exit $?
fi

work=$4
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }

# In a sanitizer build, leaks are not checked here: the desktop libraries the window
# loads (D-Bus, the GL driver) keep allocations until the process ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
options=(--seed 1 --dir "$work")
[ "$mode" = windowed ] && options+=(--windowed)
"$kelmo" "${options[@]}" >"$work/out.txt" 2>&1 &
pid=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1)
[ -n "$wid" ] || fail "no window named Form1 appeared"
eval "$(xdotool getwindowgeometry --shell "$wid")"   # X Y WIDTH HEIGHT
# Every wait below polls for its condition until a generous deadline: a busy machine
# (or a sanitizer build) may take many seconds where an idle one takes a fraction.
deadline() { echo $((SECONDS + 60)); }
if [ "$mode" = fullscreen ]; then
  until=$(deadline)
  until [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || [ "$SECONDS" -ge "$until" ]; do
    sleep 0.1
    eval "$(xdotool getwindowgeometry --shell "$wid")"
  done
  [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1024,768" ] || fail "full screen window at $X,$Y, $WIDTH x $HEIGHT"
fi

# Reads the screen file. "banner" checks the banner of the title screen: cell (61, 2) is
# blue, cell (64, 2) grey paper, and the "K" at cell (68, 2) has black ink on grey.
# "row R" prints a digest of the sidebar's cells on row R.
read_screen() {
  python3 - "$work/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@" <<'PY'
import hashlib, struct, sys
path, wx, wy, ww, wh = sys.argv[1], *map(int, sys.argv[2:6])
what = sys.argv[6:]
data = open(path, 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, byte_order, bpp, line, ncolors = h[0], h[7], h[11], h[12], h[19]
masks = h[14:17]
start = header_size + ncolors * 12
order = '<I' if byte_order == 0 else '>I'
def channel(v, m):
    shift = (m & -m).bit_length() - 1
    return (v & m) >> shift
def pixel(x, y):
    v = struct.unpack_from(order, data, start + y * line + x * (bpp // 8))[0]
    return tuple(channel(v, m) for m in masks)
# The 640 x 350 picture fills the largest 4:3 rectangle of the window.
tw = min(ww, wh * 4 // 3); th = tw * 3 // 4
tx = wx + (ww - tw) // 2; ty = wy + (wh - th) // 2
def screen(px, py):
    return tx + px * tw // 640, ty + py * th // 350
def cell_pixels(c, r):
    x0, y0 = screen((c - 1) * 8, (r - 1) * 14)
    x1, y1 = screen(c * 8, r * 14)
    return [pixel(x, y) for y in range(y0 + 1, y1 - 1) for x in range(x0 + 1, x1 - 1)]
def near(p, q):
    return all(abs(a - b) <= 3 for a, b in zip(p, q))
if what[0] == 'row':
    r = int(what[1])
    print(hashlib.sha1(repr([cell_pixels(c, r) for c in range(62, 81)]).encode()).hexdigest())
    sys.exit(0)
blue, grey, black = (0, 0, 128), (128, 128, 128), (0, 0, 0)
ok = (all(near(p, blue) for p in cell_pixels(61, 2)) and
      all(near(p, grey) for p in cell_pixels(64, 2)) and
      any(near(p, black) for p in cell_pixels(68, 2)) and
      any(near(p, grey) for p in cell_pixels(68, 2)))
sys.exit(0 if ok else 1)
PY
}

until=$(deadline)
until read_screen banner; do
  kill -0 "$pid" 2>/dev/null || fail "the player ended early: $(cat "$work/out.txt")"
  [ "$SECONDS" -lt "$until" ] || fail "the title banner did not appear"
  sleep 0.2
done

timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
# Q opens the quit prompt on the sidebar's row 7, where "Pick a command:" was.
before=$(read_screen row 7)
press q
until=$(deadline)
while [ "$(read_screen row 7)" = "$before" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the player ended before the quit prompt: $(cat "$work/out.txt")"
  [ "$SECONDS" -lt "$until" ] || fail "Q opened no quit prompt"
  sleep 0.1
done
press y

until=$(deadline)
while kill -0 "$pid" 2>/dev/null; do
  [ "$SECONDS" -lt "$until" ] || fail "the player is still running after Q, Y"
  sleep 0.1
done
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$work/out.txt")"
echo "PASS ($mode): title banner shown, Q then Y ended the player with status 0"
