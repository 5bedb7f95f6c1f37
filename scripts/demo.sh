#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it from a demo application folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release

demo_dir="build/demo"
mkdir -p "$demo_dir"
cp build/release/src/selvane build/release/src/QLscreenPrint "$demo_dir/"
cp -rn demo/. "$demo_dir/" 2>/dev/null || true
cd "$demo_dir"
exec ./selvane "$@"
