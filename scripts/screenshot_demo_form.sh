#!/usr/bin/env bash
# The demo host's screens as the program shows them, on a virtual display: the program logs on by itself
# and shows the log-in screen as the data-entry form; the script types the demo's log-in (the main menu
# comes up as the navigation panel), opens its customer screen, types a customer number, opens the
# customer lookup, chooses a customer and asks to save, and takes the pictures for the README
# (docs/demo-form-login.png, docs/demo-menu-panel.png, docs/demo-form-customer.png,
# docs/demo-form-lookup.png, docs/demo-form-question.png). Needs xvfb, xdotool and imagemagick
# (bash scripts/setup.sh --screenshots).
# Usage: scripts/screenshot_demo_form.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$PWD/docs}"
if [ -z "${DISPLAY:-}" ]; then
  bash scripts/setup.sh --screenshots
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$out"
fi
bash scripts/build.sh release
log="build/demo/screenshot-form.log"
mkdir -p build/demo "$out"
bash scripts/demo.sh --auto-logon >"$log" 2>&1 &
demo_pid=$!
# demo.sh runs the program from build/demo as ./selvane; only the one started here is ended.
stop() {
  local pid
  for pid in $(pgrep -P "$demo_pid" 2>/dev/null || true); do
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$PWD/build/demo" ] && kill "$pid" 2>/dev/null || true
  done
  wait "$demo_pid" 2>/dev/null || true
}
trap stop EXIT

# The program's windows: the one started by demo.sh, once it has mapped a window.
pid=""
for _ in $(seq 300); do
  pid=$(pgrep -P "$demo_pid" -x selvane | head -n 1 || true)
  [ -n "$pid" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
  sleep 0.2
done
[ -n "$pid" ] || { echo "screenshot: the program did not start (see $log)" >&2; exit 1; }
# The log-in screen is a data-entry screen: the form comes up over the main window.
sleep 4
focus() { for w in $(xdotool search --onlyvisible --pid "$pid"); do xdotool windowfocus "$w" 2>/dev/null || true; done; }
focus
import -window root "$out/demo-form-login.png"
# No window manager gives a window the keyboard focus on a bare virtual display: the script does.
type_line() { focus; xdotool type --delay 60 "$1"; xdotool key Return; sleep 1.5; }
type_line demo
type_line demo
sleep 2
import -window root "$out/demo-menu-panel.png"
type_line 1
sleep 1
focus
xdotool type --delay 60 100101
sleep 1.5
import -window root "$out/demo-form-customer.png"
# F4: the host's customer lookup, shown as the lookup panel over the host's box.
focus
xdotool key F4
sleep 2
import -window root "$out/demo-form-lookup.png"
# Choose the highlighted customer, then F10: the host's save question as a Yes/No box.
focus
xdotool key Return
sleep 2
focus
xdotool key F10
sleep 2
import -window root "$out/demo-form-question.png"
echo "$out/demo-form-login.png $out/demo-menu-panel.png $out/demo-form-customer.png $out/demo-form-lookup.png $out/demo-form-question.png"
