#!/usr/bin/env bash
# Checks the Debian package that tools/package.sh made in BUILD without installing it:
# its control fields and contents list, lintian's verdict, and the unpacked player and
# world tool used as the installed ones are.
# Usage: package_test.sh BUILD   (exit 77: skipped)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
. "$source/tests/install/installed_checks.sh"

for tool in dpkg-deb lintian desktop-file-validate xmllint man python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$build/kelmo_${version}_${arch}.deb
[ -f "$deb" ] || fail "no package $deb (tools/package.sh $1 makes it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kelmo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 zlib1g; do
  [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library: $depends"
done
# The player writes its PNG and GIF files itself.
for library in libpng16-16 libgif7; do
  [[ ", $depends," != *", $library "* ]] || fail "Depends names $library: $depends"
done
description=$(field Description)
[ "$(head -n 1 <<<"$description")" = "player for colour text-mode game worlds" ] ||
  fail "Description: $description"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "the Description has no long text: $description"

# The contents list: the install layout under /usr with the link in /usr/games, all owned
# by root, directories 755 and files 644 or 755.
dpkg-deb -c "$deb" >"$work/contents"
awk '$1 ~ /^[-l]/ { path = $6; sub(/^\.\/usr\//, "", path); if ($1 ~ /^l/) path = path " -> " $8; print path }' \
  "$work/contents" | sort >"$work/listed"
diff <(expected_files games) "$work/listed" >"$work/layout.diff" ||
  fail "the package's files differ from the layout (< expected, > packaged): $(cat "$work/layout.diff")"
awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
     ($1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x") || $6 !~ /^\.\/usr\// { print; bad = 1 }
     END { exit bad }' "$work/contents" >"$work/odd" || fail "odd entries in the package: $(cat "$work/odd")"

# Lintian: no error and no warning but the one docs/packaging.md explains.
lintian --fail-on error,warning --suppress-tags package-section-games-but-has-usr-bin "$deb" \
  >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"

root=$work/root
dpkg-deb -x "$deb" "$root"
check_player "$root/usr/games/kelmo" "$build" "$version" "$work/player" "$root/usr/lib/kelmo/demo.zzt"
check_world_tool "$root/usr/bin/kelmo-world" "$build" "$root/usr/lib/kelmo/demo.zzt" "$work"
check_desktop_files "$root/usr/share" "$work"
echo "PASS: $(basename "$deb"): fields, contents, lintian, unpacked player and world tool"
