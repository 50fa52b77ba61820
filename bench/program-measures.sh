#!/usr/bin/env bash
# program-measures.sh BUILD_DIR [FRAME_RUNS] [CPU_RUNS]
# Measures the real program on the demo song, on the X display of $DISPLAY (run
# it inside xvfb-run with "-br", so that an unpainted window is all black):
#   first_frame_s   start to the first painted frame (median of FRAME_RUNS)
#   first_map_s     start to the window's mapping (same runs)
#   lrcplayer_first_frame_s, lrcplayer_first_map_s
#                   the same for lrcplayer opening the demo song with its LRC
#   rss_mb          resident memory 2 s after start-up, the demo loaded
#   pss_mb          the same with shared pages divided among their users
#   cpu_idle_pct    CPU over 10 s of doing nothing after that
#   cpu_record_pct  CPU over 10 s of a timing pass ("开始" clicked)
# The last three are medians of CPU_RUNS starts. Prints "name value" lines.
# The song plays silently: LYRICSYNC_AUDIO_SINK is "fakesink sync=true".
set -euo pipefail

build=$(cd "${1:?usage: program-measures.sh BUILD_DIR [FRAME_RUNS] [CPU_RUNS]}" && pwd)
frame_runs=${2:-10}
cpu_runs=${3:-3}
program=$build/bin/lyricsync
probe=$build/bin/first_frame_probe
samples=$(cd "$(dirname "$0")/../samples" && pwd)

# The start button's centre, from the window's top-left corner.
start_x=96
start_y=520
measure_seconds=10

# The demo is copied so that the working copy the pass writes stays out of the tree.
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$samples/demo.mp3" "$samples/demo.txt" "$samples/demo.LRC" "$work/"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export LYRICSYNC_AUDIO_SINK="fakesink sync=true"
cd "$work"

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Field 2 of each probe line is the painted frame, field 1 the mapping.
first_frames() {
  "$probe" "$program" -A:demo.mp3 -T:demo.txt >/dev/null 2>&1 || true  # warms the caches
  local i
  for ((i = 0; i < frame_runs; i++)); do
    "$probe" "$program" -A:demo.mp3 -T:demo.txt 2>/dev/null
  done > frames.txt
  echo "first_map_s $(cut -d' ' -f1 frames.txt | median)"
  echo "first_frame_s $(cut -d' ' -f2 frames.txt | median)"
}

lrcplayer_first_frames() {
  local player=$build/bin/lrcplayer i
  "$probe" "$player" demo.mp3 demo.LRC >/dev/null 2>&1 || true  # warms the caches
  for ((i = 0; i < frame_runs; i++)); do
    "$probe" "$player" demo.mp3 demo.LRC 2>/dev/null
  done > lrcplayer-frames.txt
  echo "lrcplayer_first_map_s $(cut -d' ' -f1 lrcplayer-frames.txt | median)"
  echo "lrcplayer_first_frame_s $(cut -d' ' -f2 lrcplayer-frames.txt | median)"
}

# User and system CPU ticks of the program so far.
cpu_ticks() {
  sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'
}

# Percent of one core the program used over the next measure_seconds.
cpu_percent() {
  local before after
  before=$(cpu_ticks)
  sleep "$measure_seconds"
  after=$(cpu_ticks)
  awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$measure_seconds" \
    'BEGIN { printf "%.2f\n", 100 * t / hz / s }'
}

# A memory figure of the program in MB: field $2 (in kB) of /proc/PID/$1.
memory_mb() {
  awk -v field="$2:" '$1 == field { printf "%.1f\n", $2 / 1024 }' "/proc/$pid/$1"
}

# One start: memory, idle CPU, then CPU during a pass. Prints the four.
one_session() {
  "$program" -A:demo.mp3 -T:demo.txt 2>/dev/null &
  pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  sleep 2
  local rss pss idle record
  rss=$(memory_mb status VmRSS)
  pss=$(memory_mb smaps_rollup Pss)
  idle=$(cpu_percent)
  rm -f ./*_[Tt][Ee][Mm][Pp].[Ll][Rr][Cc]
  xdotool mousemove --window "$window" "$start_x" "$start_y" click 1
  sleep 0.5
  # The pass writes its working copy as soon as playback begins.
  if ! compgen -G "*_[Tt][Ee][Mm][Pp].[Ll][Rr][Cc]" >/dev/null; then
    echo "program-measures: the timing pass did not start" >&2
    record=nan
  else
    record=$(cpu_percent)
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "$rss $pss $idle $record"
}

first_frames
lrcplayer_first_frames
for ((i = 0; i < cpu_runs; i++)); do one_session; done > sessions.txt
echo "sessions (rss_mb pss_mb cpu_idle_pct cpu_record_pct):" >&2
cat sessions.txt >&2
echo "first frames (first_map_s first_frame_s):" >&2
cat frames.txt >&2
echo "lrcplayer's first frames:" >&2
cat lrcplayer-frames.txt >&2
echo "rss_mb $(cut -d' ' -f1 sessions.txt | median)"
echo "pss_mb $(cut -d' ' -f2 sessions.txt | median)"
echo "cpu_idle_pct $(cut -d' ' -f3 sessions.txt | median)"
echo "cpu_record_pct $(cut -d' ' -f4 sessions.txt | median)"
