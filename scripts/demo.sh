#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it from a demo application folder, with the demo
# host (tools/demohost) serving the order-entry application on a free port of 127.0.0.1. The demo's
# configuration files (demo/) reach that folder as the program's deployable package: a fresh key and a
# package made with it (tools/mkpackage), which the program unpacks when it starts.
#
# --terminal-view: the program shows the host in its terminal window from the log-in prompt on (a
# terminal-mode trigger on "Login:" and the window mode of the terminal view), so the demo is used as a
# plain terminal. --auto-logon: the program logs on by itself ([Application] ProceedToLogon), as the
# screenshot scripts need.
set -euo pipefail
cd "$(dirname "$0")/.."
terminal_view=0
auto_logon=0
while [ $# -gt 0 ]; do
  case "$1" in
    --terminal-view) terminal_view=1 ;;
    --auto-logon) auto_logon=1 ;;
    *) break ;;
  esac
  shift
done
bash scripts/build.sh release

demo_dir="build/demo"
mkdir -p "$demo_dir"
cp build/release/src/selvane build/release/src/QLscreenPrint "$demo_dir/"
stage="build/demo-package"
rm -rf "$stage"
mkdir -p "$stage"
cp -r demo/. "$stage/"

# The demo host: its first line of output names the port it listens on; it is stopped when the program
# exits (and ends by itself after an hour in any case).
port_file="$demo_dir/demohost.port"
rm -f "$port_file"
# The host's application runs on as many rows as the client shows ([Keys] PageHeight, 25 by default), so a
# host scroll on the last row scrolls the client too.
rows=$(awk -F= '/^\[/ { keys = ($0 ~ /^\[Keys\][[:space:]]*\r?$/) } keys && $1 == "PageHeight" { sub(/\r$/, "", $2); print $2 }' \
  demo/Default.ini | tail -n 1)
case "$rows" in ''|*[!0-9]*) rows=25 ;; esac
build/release/tools/demohost/demohost --port 0 --timeout 3600 --rows "$rows" --log "$demo_dir/demohost.log" \
  >"$port_file" 2>"$demo_dir/demohost.err" &
demohost_pid=$!
trap 'kill "$demohost_pid" 2>/dev/null || true; wait "$demohost_pid" 2>/dev/null || true' EXIT

port=""
for _ in $(seq 50); do
  port=$(sed -n 's/^listening on \([0-9]*\)\r\{0,1\}$/\1/p' "$port_file" 2>/dev/null | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$demohost_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "demo: the demo host did not start:" >&2
  cat "$demo_dir/demohost.err" >&2 || true
  exit 1
fi
echo "demo: demo host on 127.0.0.1:$port (log in as demo / demo); its log is $demo_dir/demohost.log"

# Point [IP Addresses] of the package's Default.ini at it, keeping every other line as it is.
ini="$stage/Default.ini"
touch "$ini"
awk -v port="$port" '
  function flush() {
    if (!in_section) return
    if (!seen_addr) print "ServerAddress=127.0.0.1" eol
    if (!seen_port) print "ServerPort=" port eol
    in_section = 0; done = 1
  }
  {
    line = $0
    if (sub(/\r$/, "", line)) eol = "\r"
    if (line ~ /^[ \t]*\[/) {
      flush()
      if (tolower(line) ~ /^[ \t]*\[ip addresses\]/) { in_section = 1; seen_addr = 0; seen_port = 0 }
      print; next
    }
    if (in_section && tolower(line) ~ /^[ \t]*serveraddress[ \t]*=/) { print "ServerAddress=127.0.0.1" eol; seen_addr = 1; next }
    if (in_section && tolower(line) ~ /^[ \t]*serverport[ \t]*=/) { print "ServerPort=" port eol; seen_port = 1; next }
    print
  }
  # Lines written keep the line ends the file already uses.
  END {
    flush()
    if (!done) { print eol; print "[IP Addresses]" eol; print "ServerAddress=127.0.0.1" eol; print "ServerPort=" port eol }
  }' "$ini" >"$ini.new"
mv "$ini.new" "$ini"
if [ "$auto_logon" = 1 ]; then
  awk '{ print } tolower($0) ~ /^[ \t]*\[application\]/ { print "ProceedToLogon=True" }' "$ini" >"$ini.new"
  mv "$ini.new" "$ini"
fi
if [ "$terminal_view" = 1 ]; then
  # "Login:" as the trigger's character codes. Only a section's first occurrence counts, and in it the first
  # line of a key: the lines go right under the section headers the demo's file has, and the screen
  # triggers that would turn the host's screens into forms are switched off there.
  awk '{ print }
    tolower($0) ~ /^[ \t]*\[keys\]/ {
      print "TerminalModeStart1enabled=True"; print "TerminalModeStart1=76,111,103,105,110,58"
      print "DEScreenEnd1enabled=False"; print "DEScreenEnd2enabled=False"; print "DEScreenEnd3enabled=False" }
    tolower($0) ~ /^[ \t]*\[terminalmode\]/ { print "UseTermModePanel=False" }' "$ini" >"$ini.new"
  mv "$ini.new" "$ini"
fi
build/release/tools/mkpackage/mkpackage --new-key "$demo_dir/slvnConfig.key" "$stage" "$demo_dir/slvnConfig.dat"
rm -rf "$stage"

cd "$demo_dir"
./selvane "$@"
