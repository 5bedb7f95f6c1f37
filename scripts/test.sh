#!/usr/bin/env bash
# Installs what is needed, builds everything with the sanitizers and warnings as errors, runs every test.
#   scripts/test.sh            the full run (what CI does)
#   SELVANE_PRESET=debug scripts/test.sh   a quicker run without sanitizers
# Jobs: the build takes CMAKE_BUILD_PARALLEL_LEVEL (default: every core), the tests SELVANE_TEST_JOBS and
# the fuzz runs FUZZ_JOBS (default: one per core each). Each phase prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
phase_start=$SECONDS
phase() {
  echo "test.sh: $1 took $((SECONDS - phase_start)) s ($((SECONDS - started)) s in all)"
  phase_start=$SECONDS
}

bash scripts/setup.sh
phase "setup"

preset="${SELVANE_PRESET:-asan}"
cmake --preset "$preset"
cmake --build --preset "$preset"
phase "build"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --preset "$preset" --output-on-failure -j "${SELVANE_TEST_JOBS:-$(nproc)}"
phase "tests"

# A short run of every fuzz target (their saved corpora are already replayed by the tests): the
# emulators 20 seconds each, the parsers 10.
if [ "${SELVANE_SKIP_FUZZ:-0}" != "1" ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-20}" bash scripts/fuzz.sh ansi vt100 scoansi ibm3151
  FUZZ_SECONDS="${FUZZ_PARSER_SECONDS:-10}" bash scripts/fuzz.sh telnet road packets ini key_tokens variables \
    pattern paths package menu_files menu_screen email_command
  phase "fuzz build and runs"
fi
