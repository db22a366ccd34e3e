#!/usr/bin/env bash
# Long fuzzing: builds the libFuzzer targets with clang and runs each for SECONDS (default
# 600) on its corpus under tests/corpus/<target>/, then merges into that corpus the
# smallest few new inputs that reach code the corpus did not (at most NEW_ENTRIES, default
# 8, of at most 8 KB each), for review and commit. Crashing inputs are kept in build/fuzz/.
# Usage: tools/fuzz-long.sh [SECONDS] [TARGET...]   (all fuzz/*_fuzz.cpp by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
new_entries=${NEW_ENTRIES:-8}
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target kelmo_fuzzers
shopt -s nullglob
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
status=0
for name in "${targets[@]}"; do
  binary=build/fuzz/fuzz/$name
  corpus=tests/corpus/$name
  mkdir -p "$corpus"
  work=$(mktemp -d)
  merged=$(mktemp -d)
  echo "== $name for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/$name-" "$work" "$corpus"; then
    echo "!! $name failed; the input that failed is build/fuzz/$name-*" >&2
    status=1
  fi
  # The new inputs that add coverage to what the corpus reaches.
  cp -p "$corpus"/. "$merged"/ -r
  "$binary" -merge=1 "$merged" "$work" >/dev/null 2>&1 || true
  added=0
  while read -r size file; do
    [ "$added" -lt "$new_entries" ] || break
    if [ ! -e "$corpus/$(basename "$file")" ] && [ "$size" -le 8192 ]; then
      cp "$file" "$corpus/"
      added=$((added + 1))
    fi
  done < <(find "$merged" -type f -printf '%s %p\n' | sort -n)
  echo "== $name: $added new corpus entries in $corpus"
  rm -rf "$work" "$merged"
done
exit $status
