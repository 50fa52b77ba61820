#!/bin/bash
# The real window under a bare X server: a press on the skin or on the blinking
# notice drags the window, a press on the lyric list does not.
set -euo pipefail
program="$1"
folder=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

# The server picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
display=":$(head -1 "$folder/display")"
export DISPLAY="$display" XDG_RUNTIME_DIR="$folder" LYRICSYNC_AUDIO_SINK="fakesink sync=true" QT_QPA_PLATFORM=xcb
chmod 700 "$folder"

"$program" >/dev/null 2>&1 &
app_pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not show"; exit 1; }
sleep 0.5

position() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }
drag() {  # drag FROM_X FROM_Y TO_X TO_Y (screen coordinates)
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.2
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 ))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}

# With no window manager the window moves as soon as the program asks; on a
# busy machine that may take a moment, so each check waits up to 3 s for it.
at() {  # at X,Y WHAT
  for _ in $(seq 30); do [ "$(position)" = "$1" ] && return 0; sleep 0.1; done
  echo "$2 $(position), not $1"
  exit 1
}

at 0,0 "the window opened at"
drag 500 20 600 120          # the title strip of the skin
at 100,100 "a drag on the skin left the window at"
drag 200 250 300 350         # the lyric list, now at (130,153) on screen
sleep 0.5
at 100,100 "a drag on the list moved the window to"
drag 600 673 550 623         # the notice, now at (562,667) on screen
at 50,50 "a drag on the notice left the window at"
echo "the skin and the notice drag the window, the list does not"
