#!/usr/bin/env bash
# Runs `kelmo --terminal` in a tmux pane: reads the picture with capture-pane, types
# with send-keys, and checks that the terminal is restored however the player ends.
# Usage: tmux_test.sh PATH-TO-KELMO PATH-TO-KELMO-WORLD
set -euo pipefail
kelmo=$(realpath "$1")
kelmo_world=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
# The whole help is read first: grep -q leaving early would end the player with SIGPIPE.
if ! grep -q -- --terminal <<<"$("$kelmo" --help 2>&1)"; then
  echo "SKIP: the player has no --terminal option"
  exit 77
fi

work=$(mktemp -d)
# The tmux servers' sockets live in the work folder, removed with it.
export TMUX_TMPDIR=$work
# Each run gets a tmux server of its own (a server being shut down takes a moment).
runs=0
socket() { echo "kelmo-test-$$-$runs"; }
tmx() { tmux -L "$(socket)" -f /dev/null "$@"; }
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- pane ---"
  tmx capture-pane -p -t kelmo 2>/dev/null || true
  exit 1
}

# start COLUMNS ROWS [ENV-ARGS...]: a pane that records the terminal settings around one
# run; ENV-ARGS go to env(1) (NAME=VALUE, -u NAME). Extra options for the player in $options;
# its standard error goes to $errors_to, or to the pane when that is empty.
options=
errors_to=$work/stderr
start() {
  local columns=$1 rows=$2
  shift 2
  rm -f "$work/status" "$work/before" "$work/after" "$work/pid"
  cat >"$work/run.sh" <<RUN
stty -g >"$work/before"
env $* sh -c 'echo \$\$ >"$work/pid"; exec "$kelmo" --terminal $options' ${errors_to:+2>"$errors_to"}
echo \$? >"$work/status"
stty -g >"$work/after"
exec sleep 60
RUN
  tmx kill-server 2>/dev/null || true
  runs=$((runs + 1))
  tmx new-session -d -s kelmo -x "$columns" -y "$rows" "sh $work/run.sh"
}

# The pane's text now (with -e: and its colours as escape sequences).
pane() { tmx capture-pane -p -t kelmo "$@"; }

# Every wait polls for its condition until a generous deadline: a busy machine (or a
# sanitizer build) may take many seconds where an idle one takes a fraction.
deadline() { echo $((SECONDS + 60)); }

# wait_for TEXT: polls the pane until TEXT shows.
wait_for() {
  local until
  until=$(deadline)
  until pane | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$until" ] || fail "\"$1\" did not show"
    sleep 0.05
  done
}

# wait_exit: waits for the player to end and checks the terminal is as it was.
wait_exit() {
  local expected=$1 until
  until=$(deadline)
  until [ -s "$work/after" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the player did not end"
    sleep 0.05
  done
  [ "$(cat "$work/status")" = "$expected" ] || fail "exit status $(cat "$work/status"), expected $expected"
  cmp -s "$work/before" "$work/after" || fail "terminal settings not restored"
  [ "$(tmx display -p -t kelmo '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  [ "$(tmx display -p -t kelmo '#{cursor_flag}')" = 1 ] || fail "cursor still hidden"
}

key() { tmx send-keys -t kelmo "$@"; }

# quit_from_title: Q, Y end the player on its title screen, with status 0.
quit_from_title() {
  key q
  wait_for "Quit y/n:"
  key y
  wait_exit 0
}

# quit_from_game: Q, Y leave the game, then the player ends from its title screen.
quit_from_game() {
  key q
  wait_for "Exit game: y/n"
  key y
  wait_for "Pick a command:"
  quit_from_title
}

# Where the player (☻) is: its row and the length of the text before it.
player() { pane | grep -n -o -m 1 '^.*☻' | awk -F: '{ print $1 ":" length($2) }'; }
# step KEY: presses KEY in the game and waits for the player to move.
step() {
  local at until
  at=$(player)
  key "$1"
  until=$(deadline)
  while [ "$(player)" = "$at" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "the player did not move $1"
    sleep 0.05
  done
}

# 1. A session: the title screen, the selector, the demo world, a few steps, then quit.
start 100 30 COLORTERM=truecolor
wait_for "Pick a command:"
pane -e | grep -qF $'\e[38;2;255;255;255m\e[48;2;0;0;128m' || fail "no 24-bit white on blue"
# Letter commands follow the character typed: what the key at US W's place types on
# Dvorak (","), AZERTY ("z") and QWERTZ ("w", the same), and letters of those layouts
# beyond ASCII, do nothing on the title screen; "w" opens the selector. The keys are read
# in order, so the quit prompt that q opens after them shows they left the title screen
# as it was; n closes it again.
key -l ',zé§ßq'
wait_for "Quit y/n:"
pane | grep -qF "World Files" && fail "a character other than w opened the file selector"
key n
wait_for "Pick a command:"
key w
wait_for "World Files"
key Enter
wait_for "Pick a command:"
key p
wait_for "Health:"
[ -n "$(player)" ] || fail "no player on the board"
step Right
quit_from_game

# 2. A signal ends it, and the terminal is restored on the way.
start 80 25
wait_for "Pick a command:"
kill -TERM "$(cat "$work/pid")" || fail "no player to signal"
wait_exit 143

# 3. Shift + arrow fires, blinking cells blink, the 16 ANSI colours serve without 24-bit
#    colour, and Ctrl+C ends the player like the window's close button. A world of our
#    own, in a pane of exactly 80 x 25 so that board cells are pane cells.
mkdir "$work/range"
"$kelmo_world" compile "$here/range.kwt" "$work/range/range.zzt"
options="--dir $work/range"
start 80 25 -u COLORTERM
wait_for "Pick a command:"
pane -e | grep -qF $'\e[97m\e[44m' || fail "no ANSI bright white on blue"
key w
wait_for "World Files"
key Enter
wait_for "Pick a command:"
# The blinking wall at column 40 of row 8 shows and hides as the frames go by.
shown=0 hidden=0
until=$(deadline)
while [ "$shown$hidden" != 11 ] && [ "$SECONDS" -lt "$until" ]; do
  if [ "$(pane | sed -n 8p)" = "$(printf '%39s' '')█" ]; then shown=1; else hidden=1; fi
  sleep 0.03
done
[ "$shown$hidden" = 11 ] || fail "the wall did not blink (shown $shown, hidden $hidden)"
key p
wait_for "Ammo: 5"
key S-Right
wait_for "Ammo: 4"
key Escape
wait_for "Pick a command:"
key C-c
wait_exit 0
options=

# 4. A terminal smaller than 80 x 25 is refused with a message.
start 79 25
wait_exit 1
grep -q "at least 80 x 25" "$work/stderr" || fail "no message for a small terminal: $(cat "$work/stderr")"

# 5. --watch: a save by rename shows in the running title screen; a broken save keeps the
#    world, shows its error on the message row and, the run over, on standard error, which
#    is the pane here.
watched() {
  printf 'startboard 0\nboard 0 "Watched"\ntext 2,2 yellow "%s"\n%s' "$1" "${2:-}" >"$work/watched.part"
  mv "$work/watched.part" "$work/watched.kwt"
}
watched FIRSTTEXT
options="--watch $work/watched.kwt"
errors_to=
start 80 25
wait_for "FIRSTTEXT"
watched SECONDTEXT
wait_for "SECONDTEXT"
watched THIRDTEXT "stat @ cycle x"
wait_for "line 4: bad number for cycle: 'x'"
pane | grep -qF SECONDTEXT || fail "the running world was not kept"
quit_from_title
pane | grep -qF "watched.kwt:4:14: error: bad number for cycle: 'x'" || fail "no error on standard error"
options=
errors_to=$work/stderr

# 5b. A large save (33 MB) compiles beside the game: SIGTERM while it compiles ends the run
#     at once and in order, the temporary folder removed.
mkdir "$work/tmp-large"
watched SMALLTEXT
options="--watch $work/watched.kwt"
start 80 25 TMPDIR="$work/tmp-large"
wait_for "SMALLTEXT"
python3 -c 'import sys; sys.stdout.write("board 0\ntext 2,2 yellow \"LARGETEXT\"\n" + ("; " + "padding " * 10 + "\n") * 400000)' \
  >"$work/watched.part"
mv "$work/watched.part" "$work/watched.kwt"
sleep 0.2
kill -TERM "$(cat "$work/pid")" || fail "no player to signal"
wait_exit 143
[ -z "$(ls -A "$work/tmp-large")" ] || fail "the watch left its temporary folder: $(ls "$work/tmp-large")"
options=

# 6. --replay: a recording of a walk to the courtyard's guide, played in the pane, reaches
#    the screen the automation mode shows at the same moment, then Escape ends it. The
#    world given differs from the recorded one by a trailing byte: a warning, and the same play.
demo=$(dirname "$kelmo")/demo.zzt
walk=$(cat "$here/../../support/guide_walk.txt")
{ echo "# world: $demo"; echo "# sha256: $(sha256sum "$demo" | cut -d ' ' -f 1)"; echo "$walk"; echo "wait 600000"; } \
  >"$work/recording.txt"
printf '%s\nscreen %s\n' "$walk" "$work/expected.txt" >"$work/expected-script.txt"
"$kelmo" --headless --script "$work/expected-script.txt" "$demo" || fail "the automation mode could not play the walk"
head -n 25 "$work/expected.txt" | sed 's/ *$//' >"$work/expected-rows.txt"
grep -qF "Welcome to Kelmo" "$work/expected-rows.txt" || fail "the walk opens no message window"
cp "$demo" "$work/changed.zzt"
printf 'x' >>"$work/changed.zzt"
options="--replay $work/recording.txt $work/changed.zzt"
start 80 25
until=$(deadline)
until pane | sed 's/ *$//' | cmp -s - "$work/expected-rows.txt"; do
  [ "$SECONDS" -lt "$until" ] || { pane | sed 's/ *$//' | diff "$work/expected-rows.txt" - ; fail "the replay did not reach the expected screen"; }
  sleep 0.1
done
key Escape
wait_exit 0
grep -qF "warning: $work/changed.zzt is not the world" "$work/stderr" || fail "no warning for another world: $(cat "$work/stderr")"
options=

# 7. --record in the terminal: Print Screen (sent as the key event a terminal reports for
#    it) saves the picture in the current folder, and the recording, replayed headless,
#    gives the same picture at the line that notes it.
mkdir "$work/shots"
options="--record $work/terminal-session.txt --seed 9 $demo"
cd "$work/shots"
start 80 25
cd - >/dev/null
wait_for "Pick a command:"
key p
wait_for "Health:"
step Right
step Up
key -H 1b 5b 35 37 33 36 31 75   # CSI 57361 u
until=$(deadline)
# The session goes to a file beside the recording until it ends.
until shot=$(cat "$work"/terminal-session.txt.partial-* 2>/dev/null | grep -m 1 '^# Print Screen: ' | cut -c 17-) &&
  [ -n "$shot" ]; do
  [ "$SECONDS" -lt "$until" ] || fail "Print Screen saved no picture"
  sleep 0.05
done
[ -s "$work/shots/$shot" ] || fail "no picture $shot in the current folder"
quit_from_game
sed "s|^# Print Screen: .*|png $work/replayed.png|" "$work/terminal-session.txt" >"$work/replayed.txt"
"$kelmo" --headless --script "$work/replayed.txt" || fail "the recording did not replay"
cmp -s "$work/shots/$shot" "$work/replayed.png" || fail "the replayed picture differs from the terminal's"
options=

# 8. A recording that cannot be written (a full disk) stops the session with status 1, and
#    the error is told once on standard error, after the terminal is given back.
options="--record /dev/full $demo"
start 80 25
wait_exit 1
[ "$(grep -c "cannot write /dev/full: No space left on device; the session stops" "$work/stderr")" = 1 ] ||
  fail "the write error was not told once: $(cat "$work/stderr")"
options=

# 9. SIGTERM, SIGINT and SIGHUP end a recorded session in order, with 128 + the signal: the
#    recording takes its name and replays; a watched one leaves no temporary folder.
for signal in TERM:143 INT:130 HUP:129; do
  rm -f "$work/signalled.txt"
  options="--record $work/signalled.txt --seed 4 $demo"
  start 80 25
  wait_for "Pick a command:"
  kill "-${signal%:*}" "$(cat "$work/pid")" || fail "no player to signal"
  wait_exit "${signal#*:}"
  [ -s "$work/signalled.txt" ] || fail "SIG${signal%:*}: the recording was not put in place"
  ! ls "$work"/signalled.txt.partial-* >/dev/null 2>&1 || fail "SIG${signal%:*}: a partial recording was left"
  "$kelmo" --headless --script "$work/signalled.txt" || fail "SIG${signal%:*}: the recording does not replay"
done
mkdir "$work/tmp"
watched SIGNALLED
options="--watch $work/watched.kwt"
start 80 25 TMPDIR="$work/tmp"
wait_for "SIGNALLED"
kill -HUP "$(cat "$work/pid")" || fail "no player to signal"
wait_exit 129
[ -z "$(ls -A "$work/tmp")" ] || fail "the watch left its temporary folder: $(ls "$work/tmp")"
options=

# 10. A world that cannot be loaded: the title screen shows its code, and the reason is told
#     once the terminal is given back (standard error is the pane here).
options="$work/missing.zzt"
errors_to=
start 80 25
wait_for "Pick a command:"
pane | grep -qF "No such file" && fail "the reason was printed over the screen"
quit_from_title
pane | grep -qF "kelmo: cannot read $work/missing.zzt: No such file or directory" || fail "the load's reason was not told"
options=
errors_to=$work/stderr

echo "PASS"
