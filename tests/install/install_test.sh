#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the result as a user would: the
# installed link starts the player (headless, and in a window under Xvfb), the world tool
# reads the installed demo world, and the desktop entry, file type, icons and manual pages
# pass their validators. Uninstalling leaves no file and no folder of the program's behind.
# Usage: install_test.sh BUILD SOURCE [--window]   (exit 77: skipped)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$source/tests/install/installed_checks.sh"

for tool in desktop-file-validate xmllint man python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$work/prefix
cmake -DBUILD="$build" -DPREFIX="$prefix" -DMANIFEST="$work/manifest" -P "$source/tests/install/install_into.cmake" \
  >"$work/install.log" 2>&1 || fail "the install: $(cat "$work/install.log")"

diff <(expected_files bin) <(list_files "$prefix") >"$work/layout.diff" ||
  fail "the installed files differ from the layout (< expected, > installed): $(cat "$work/layout.diff")"
check_player "$prefix/bin/kelmo" "$build" "$version" "$work/player" "$prefix/lib/kelmo/demo.zzt"
check_world_tool "$prefix/bin/kelmo-world" "$build" "$prefix/lib/kelmo/demo.zzt" "$work"
check_desktop_files "$prefix/share" "$work"
check_pages_cover_help "$prefix/bin/kelmo" "$prefix/bin/kelmo-world" "$prefix/share" "$work"

# In a window: the e2e script finds the banner drawn with the font beside the real player.
# Where that script skips (no X server tools), so does this test; a build without the
# window has no window to check.
window=none
if [ "${3:-}" = --window ]; then
  window=skipped
  status=0
  bash "$source/tests/e2e/sdl_title_quit.sh" "$prefix/bin/kelmo" windowed || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the installed player in a window (status $status)"
  [ "$status" -eq 0 ] && window=played
fi

# What the uninstall target runs, on this install's manifest.
cmake -DMANIFEST="$work/manifest" -P "$source/cmake/uninstall.cmake" >"$work/uninstall.log" ||
  fail "uninstall: $(cat "$work/uninstall.log")"
left=$(list_files "$prefix"; find "$prefix" -name kelmo)
[ -z "$left" ] || fail "uninstalling leaves: $left"
if [ "$window" = skipped ]; then
  echo "SKIPPED: installed, played headless, validated and removed; the window check did not run"
  exit 77
fi
echo "PASS: installed, played headless$([ "$window" = played ] && echo ' and in a window'), validated and removed"
