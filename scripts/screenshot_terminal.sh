#!/bin/sh
# The terminal view showing the demo host's recorded order-entry screen, taken offscreen, for the README.
# Usage: scripts/screenshot_terminal.sh [build folder]   (default build/asan)
set -e
cd "$(dirname "$0")/.."
build="${1:-build/asan}"
cmake --build "$build" --target system_tests
QT_QPA_PLATFORM=offscreen SELVANE_TERMINAL_SCREENSHOT="$PWD/docs/terminal-view.png" \
  "$build/tests/system_tests" --gtest_filter='TerminalWindowTest.RecordedDemoHostScreenIsPaintedInItsColours'
echo "docs/terminal-view.png"
