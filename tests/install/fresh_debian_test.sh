#!/usr/bin/env bash
# Installs the package on a fresh, minimal Debian of this machine's release, made with
# debootstrap, uses it there as a user would, and removes it again: apt must pull in every
# library the programs need, the desktop's file type and menu databases must learn the
# world files and forget them again, and no file of the package may stay behind. Needs
# root and the network; not run by CI, which must not install the package on itself.
# Usage: fresh_debian_test.sh DEB [ROOT]   (ROOT: an existing debootstrap folder to reuse)
set -euo pipefail
deb=$(realpath "$1")
root=${2:-}
[ "$(id -u)" -eq 0 ] || { echo "fresh_debian_test.sh: run it as root (debootstrap, chroot)"; exit 2; }
fail() { echo "FAIL: $*"; exit 1; }
if [ -z "$root" ]; then
  root=$(mktemp -d)
  chmod 755 "$root"   # the system's root folder, which users must be able to enter
  trap 'umount "$root/proc" 2>/dev/null || true; rm -rf "$root"' EXIT
  # The package's library versions are this machine's, so the fresh system is its release.
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  debootstrap --variant=minbase "$release" "$root" http://deb.debian.org/debian >"$root/debootstrap.log" 2>&1 ||
    fail "debootstrap: $(tail -n 5 "$root/debootstrap.log")"
else
  trap 'umount "$root/proc" 2>/dev/null || true' EXIT
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/kelmo.deb"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c "$1"; }
# A user's login PATH, from the system's profile, includes /usr/games.
as_user() { chroot --userspec=65534:65534 "$root" env -i HOME=/tmp/play sh -c ". /etc/profile; cd; $1"; }

in_root 'rm -rf /tmp/play && mkdir /tmp/play && chown 65534:65534 /tmp/play'
# The desktop's databases, whose triggers register the file type and the menu entry.
in_root 'apt-get update -q >/dev/null && apt-get install -y -q shared-mime-info desktop-file-utils >/tmp/desktop.log 2>&1' ||
  fail "apt-get install of the desktop databases: $(tail -n 20 "$root/tmp/desktop.log")"
in_root 'apt-get install -y -q /tmp/kelmo.deb >/tmp/install.log 2>&1' ||
  fail "apt-get install: $(tail -n 20 "$root/tmp/install.log")"
grep -q 'application/x-kelmo-world:\*\.zzt' "$root/usr/share/mime/globs2" || fail "the file type is not registered"
grep -qx 'application/x-kelmo-world=kelmo.desktop;' "$root/usr/share/applications/mimeinfo.cache" ||
  fail "the menu entry does not open world files"
version=$(dpkg-deb -f "$deb" Version)
[ "$(as_user 'kelmo --version')" = "kelmo $version" ] || fail "kelmo --version as a user"
as_user 'printf "wait 300\ntap W\nwait 200\nscreen selector.txt\n" >s && kelmo --headless --script s' ||
  fail "a headless run"
grep -q '» demo\.zzt' "$root/tmp/play/selector.txt" || fail "the selector does not list the demo world"
as_user 'kelmo-world check /usr/lib/kelmo/demo.zzt && kelmo-world map /usr/lib/kelmo/demo.zzt map.png' ||
  fail "kelmo-world check and map"

# A plain remove, as the README says: with no configuration files it leaves nothing to purge.
in_root 'dpkg -L kelmo >/tmp/files.txt && apt-get remove -y -q kelmo >/dev/null 2>&1'
status=$(in_root 'dpkg-query -W -f "\${db:Status-Status}" kelmo 2>/dev/null || true')
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after apt-get remove, dpkg knows the package as $status"

left=$(in_root 'while read -r f; do [ -d "$f" ] || [ ! -e "$f" ] || echo "$f"; done </tmp/files.txt;
                find / -xdev -path /proc -prune -o -path /tmp -prune -o -iname "*kelmo*" -print;
                grep -l kelmo /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache || true')
[ -z "$left" ] || fail "left after removal: $left"
echo "PASS: installed with its dependencies on a fresh Debian, played, and removed without a trace"
