#!/usr/bin/env bash
# Installs what is needed, builds everything with the sanitizers and warnings as errors, runs every test.
#   scripts/test.sh            the full run (what CI does)
#   SELVANE_PRESET=debug scripts/test.sh   a quicker run without sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

preset="${SELVANE_PRESET:-asan}"
cmake --preset "$preset"
cmake --build --preset "$preset"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --preset "$preset" --output-on-failure -j "$(nproc)"

# A short run of every fuzz target (their saved corpora are already replayed by the tests): the
# emulators 20 seconds each, the parsers 10.
if [ "${SELVANE_SKIP_FUZZ:-0}" != "1" ]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-20}" bash scripts/fuzz.sh ansi vt100 scoansi ibm3151
  FUZZ_SECONDS="${FUZZ_PARSER_SECONDS:-10}" bash scripts/fuzz.sh telnet road packets ini key_tokens variables \
    pattern paths package menu_files mq_frames
fi
