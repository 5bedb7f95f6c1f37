#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
for b in build/release/bench/bench_*; do
  [ -x "$b" ] && "$b"
done
