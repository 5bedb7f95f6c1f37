#!/usr/bin/env bash
# Builds one preset (default: release) after installing what is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset="${1:-release}"
cmake --preset "$preset"
cmake --build --preset "$preset"
