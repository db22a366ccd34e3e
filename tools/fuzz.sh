#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 20) on its
# corpus under tests/corpus/<target>/. Any crash, leak or hang fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target kelmo_fuzzers
shopt -s nullglob
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  corpus=tests/corpus/$name
  mkdir -p "$corpus"
  work=$(mktemp -d)
  echo "== $name for ${seconds}s"
  mkdir -p build/fuzz/artifacts
  build/fuzz/fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build/fuzz/artifacts/"$name"- \
      -print_final_stats=1 "$work" "$corpus"
  rm -rf "$work"
done
