#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on a copy of its seed corpus.
#   scripts/fuzz.sh              every target, 20 seconds each
#   FUZZ_SECONDS=300 scripts/fuzz.sh ibm3151     one target, longer
# The targets: the emulators ansi vt100 scoansi ibm3151; the parsers telnet road packets ini key_tokens
# variables pattern paths package menu_files mq_frames (fuzz/CMakeLists.txt says what each one covers).
# New inputs that libFuzzer finds go to build/fuzz/work/<name>/, crashes to build/fuzz/crashes/;
# copy a crash input into fuzz/corpus/<name>/ once it is fixed, so CI keeps replaying it.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its libFuzzer runtime come with the project's packages.
bash scripts/setup.sh

seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(ansi vt100 scoansi ibm3151 telnet road packets ini key_tokens variables pattern paths package menu_files mq_frames)
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSELVANE_BUILD_FUZZ=ON -DSELVANE_BUILD_TESTS=OFF -DSELVANE_BUILD_BENCH=OFF
ninja -C "$build" "${targets[@]/#/fuzz_}"

mkdir -p "$build/crashes"
status=0
for name in "${targets[@]}"; do
  work="$build/work/$name"
  mkdir -p "$work"
  echo "fuzz: $name for ${seconds}s"
  # The targets over Qt leave the library's caches growing from input to input, which makes libFuzzer
  # scan the whole heap for leaks after nearly every one: they run without that check (the memory limit
  # still stops unbounded growth).
  leaks=1
  case "$name" in road | packets | package | ini | mq_frames) leaks=0 ;; esac
  # The work folder comes first: libFuzzer writes what it finds there and only reads the seeds.
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -detect_leaks=$leaks \
      -artifact_prefix="$build/crashes/${name}-" -print_final_stats=1 "$work" "fuzz/corpus/$name"; then
    echo "fuzz: $name FAILED (see $build/crashes/)"
    status=1
  fi
done
exit $status
