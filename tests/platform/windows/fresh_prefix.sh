# Sourced by the Windows window tests once inside Xvfb: a fresh Wine prefix in $work, a
# `fail` that ends the player $pid (if any) and Wine, and Wine ended on every exit.
export WINEPREFIX=$work/prefix WINEDEBUG=-all
fail() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  wineserver -k 2>/dev/null
  exit 1
}
trap 'wineserver -k 2>/dev/null' EXIT
bash "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wine-prefix.sh" "$WINEPREFIX" || fail "no Wine prefix"
