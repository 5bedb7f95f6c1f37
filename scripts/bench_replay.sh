#!/usr/bin/env bash
# The receive road against the reference terminal library, as whole processes timed in turns on this
# machine: tools/replay --emulation vt100 (release build) and vterm_replay on the same three host streams
# (plain text with scrolling, escape-dense redraws, SGR-heavy colour screens). Prints the best of
# REPEAT runs of each, the MB/s and the ratio replay / vterm per stream, and replay's peak memory.
#
# usage: scripts/bench_replay.sh [STREAM_DIR [MEGABYTES [REPEAT]]]
#   STREAM_DIR  where the streams are (made there when missing; default /tmp/streams)
#   MEGABYTES   size of each stream when it is made (default 32)
#   REPEAT      runs of each program per stream (default 5)
# Needs libvterm-dev (scripts/setup.sh installs it), python3 and bc. The generator and the reference program
# come from BENCH_SHARED (default ../shared/bench beside the repository's parent folder).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-/tmp/streams}
mb=${2:-32}
repeat=${3:-5}
shared=${BENCH_SHARED:-$root/../../shared/bench}
[ -d "$shared" ] || shared=/work/shared/bench

for s in plain dense sgr; do
  if [ ! -s "$dir/$s.bin" ]; then
    python3 "$shared/gen_streams.py" "$dir" "$mb" >/dev/null
    break
  fi
done

vterm=$root/build/release/bench/vterm_replay
mkdir -p "$(dirname "$vterm")"
if [ ! -x "$vterm" ] || [ "$shared/vterm_replay.c" -nt "$vterm" ]; then
  cc -O2 "$shared/vterm_replay.c" -lvterm -o "$vterm"
fi

if [ ! -x build/release/tools/replay/replay ]; then
  cmake --preset release >/dev/null
fi
ninja -C build/release -j4 replay >/dev/null
replay=$root/build/release/tools/replay/replay

# Seconds of one whole process (wall clock), its output thrown away.
seconds() {
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc -l
}
best() { printf '%s\n' "$@" | sort -g | head -1; }

printf '%-7s %9s %9s %9s %9s %7s %10s\n' stream MiB "replay s" "vterm s" "replay MB/s" ratio "peak KiB"
for s in plain dense sgr; do
  f=$dir/$s.bin
  bytes=$(stat -c %s "$f")
  cat "$f" >/dev/null  # in the page cache for both
  r=() v=()
  for ((i = 0; i < repeat; i++)); do
    r+=("$(seconds "$replay" --emulation vt100 "$f")")
    v+=("$(seconds "$vterm" "$f")")
  done
  rb=$(best "${r[@]}")
  vb=$(best "${v[@]}")
  /usr/bin/time -f %M -o "$dir/.peak" "$replay" --emulation vt100 "$f" >/dev/null 2>&1
  peak=$(tail -1 "$dir/.peak")
  printf '%-7s %9.1f %9.3f %9.3f %9.1f %7.2f %10s\n' "$s" "$(echo "$bytes / 1048576" | bc -l)" "$rb" "$vb" \
    "$(echo "$bytes / 1000000 / $rb" | bc -l)" "$(echo "$rb / $vb" | bc -l)" "$peak"
done
