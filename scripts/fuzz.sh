#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on a copy of its seed corpus.
#   scripts/fuzz.sh              every target, 20 seconds each
#   FUZZ_SECONDS=300 scripts/fuzz.sh ibm3151     one target, longer
# The targets: the emulators ansi vt100 scoansi ibm3151; the parsers telnet road packets ini key_tokens
# variables pattern paths package menu_files menu_screen email_command (fuzz/CMakeLists.txt says what each one covers).
# New inputs that libFuzzer finds go to build/fuzz/work/<name>/, crashes to build/fuzz/crashes/;
# copy a crash input into fuzz/corpus/<name>/ once it is fixed, so CI keeps replaying it.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its libFuzzer runtime come with the project's packages.
bash scripts/setup.sh

seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(ansi vt100 scoansi ibm3151 telnet road packets ini key_tokens variables pattern paths package menu_files menu_screen email_command)
fi

build=build/fuzz
build_start=$SECONDS
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSELVANE_BUILD_FUZZ=ON -DSELVANE_BUILD_TESTS=OFF -DSELVANE_BUILD_BENCH=OFF
cmake --build "$build" --target "${targets[@]/#/fuzz_}"
echo "fuzz: build took $((SECONDS - build_start)) s"

mkdir -p "$build/crashes"

# One target's run; its output goes to its own log, printed whole when it ends.
run_one() {
  local name="$1" work="$build/work/$1" log="$build/work/$1.log"
  mkdir -p "$work"
  # The targets over Qt leave the library's caches growing from input to input, which makes libFuzzer
  # scan the whole heap for leaks after nearly every one: they run without that check (the memory limit
  # still stops unbounded growth).
  local leaks=1
  case "$name" in road | packets | package | ini | menu_screen | email_command) leaks=0 ;; esac
  # The work folder comes first: libFuzzer writes what it finds there and only reads the seeds.
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -detect_leaks=$leaks \
      -artifact_prefix="$build/crashes/${name}-" -print_final_stats=1 "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz: $name for ${seconds}s: passed ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    cat "$log"
    echo "fuzz: $name FAILED (see $build/crashes/)"
    return 1
  fi
}

# The targets run side by side, one per core (FUZZ_JOBS): each still has its full time on a core of
# its own, and the whole takes a fraction of the time one after the other would.
jobs="${FUZZ_JOBS:-$(nproc)}"
status=0
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
