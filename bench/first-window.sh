#!/usr/bin/env bash
# first-window.sh BUILD_DIR [RUNS]
# The first window of both programs against a bare Qt window (bench/BareWindow.cpp),
# started in turn in the same run on the X display of $DISPLAY (inside
# xvfb-run with "-br"): with a fresh user folder (an empty XDG_CACHE_HOME, so
# GStreamer builds its plugin registry) and warm (the registry there). Prints,
# for each program and each case, the median of RUNS starts:
#   NAME_CASE_frame_s   start to the first painted frame
#   NAME_CASE_ratio     that against the bare window's, pair by pair (median)
#   NAME_CASE_rss_mb    resident memory at that frame
set -euo pipefail

build=$(cd "${1:?usage: first-window.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-10}
probe=$build/bin/first_frame_probe
samples=$(cd "$(dirname "$0")/../samples" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$samples/demo.mp3" "$samples/demo.txt" "$samples/demo.LRC" "$work/"
mkdir -m 700 "$work/runtime" "$work/warm"
export XDG_RUNTIME_DIR=$work/runtime
export LYRICSYNC_AUDIO_SINK="fakesink sync=true"
cd "$work"

median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One start of "$@" with the user folder of case $1: prints the probe's line.
start() {
  local case=$1
  shift
  if [ "$case" = fresh ]; then rm -rf cache && mkdir cache; fi
  XDG_CACHE_HOME=$work/$([ "$case" = fresh ] && echo cache || echo warm) "$probe" "$@" 2>/dev/null || echo "nan nan nan"
}

bare=("$build/bin/bare_window")
lyricsync=("$build/bin/lyricsync" -A:demo.mp3 -T:demo.txt)
lrcplayer=("$build/bin/lrcplayer" demo.mp3 demo.LRC)
# The warm user folder holds GStreamer's registry. The probe ends a program at
# its first frame, before its GStreamer wrote the registry, so it is built here
# by GStreamer's own tool, which keeps it in the same place.
XDG_CACHE_HOME=$work/warm gst-inspect-1.0 >/dev/null 2>&1
ls "$work"/warm/gstreamer-1.0/registry.*.bin >/dev/null
start warm "${lyricsync[@]}" >/dev/null  # the disk caches
start warm "${lrcplayer[@]}" >/dev/null
for case in fresh warm; do
  for ((i = 0; i < runs; i++)); do
    start "$case" "${bare[@]}" >>"bare-$case.txt"
    start "$case" "${lyricsync[@]}" >>"lyricsync-$case.txt"
    start "$case" "${lrcplayer[@]}" >>"lrcplayer-$case.txt"
  done
done

for case in fresh warm; do
  for name in bare lyricsync lrcplayer; do
    echo "${name}_${case}_frame_s $(cut -d' ' -f2 "$name-$case.txt" | median)"
    echo "${name}_${case}_rss_mb $(cut -d' ' -f3 "$name-$case.txt" | median)"
    if [ "$name" != bare ]; then
      echo "${name}_${case}_ratio $(paste -d' ' "$name-$case.txt" "bare-$case.txt" |
        awk '{ printf "%.3f\n", $2 / $5 }' | median)"
    fi
  done
done
