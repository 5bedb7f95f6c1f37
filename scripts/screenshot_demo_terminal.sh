#!/usr/bin/env bash
# The demo host used through the program's terminal view, on a virtual display: the program logs on by
# itself, the script types the demo's log-in and opens its customer screen, and takes the picture for
# the README (docs/demo-terminal-view.png). Needs xvfb, xdotool and imagemagick (bash scripts/setup.sh --screenshots).
# Usage: scripts/screenshot_demo_terminal.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$PWD/docs/demo-terminal-view.png}"
if [ -z "${DISPLAY:-}" ]; then
  bash scripts/setup.sh --screenshots
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$out"
fi
bash scripts/build.sh release
log="build/demo/screenshot.log"
mkdir -p build/demo
bash scripts/demo.sh --auto-logon --terminal-view >"$log" 2>&1 &
demo_pid=$!
trap 'pkill -f "^./selvane" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true' EXIT

# The terminal view opens on the host's log-in prompt; wait for the program's window to be mapped.
for _ in $(seq 300); do
  pid=$(pgrep -f "^./selvane" | head -n 1 || true)
  [ -n "$pid" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 4
# No window manager gives the window the keyboard focus on a bare virtual display: the script does.
for w in $(xdotool search --onlyvisible --pid "$pid"); do xdotool windowfocus "$w" 2>/dev/null || true; done
type_line() { xdotool type --delay 60 "$1"; xdotool key Return; sleep 1.5; }
type_line demo
type_line demo
type_line 1
sleep 1
import -window root "$out"
echo "$out"
