#!/bin/sh
# Where the program finds its display. With none to open it says so under its
# own name and ends with status 2, whatever platform was asked for, without a
# core, naming Qt's Wayland plugin when a Wayland server is named but the
# plugin is missing. With an X server alone and Wayland asked for, it falls
# back to X11.
set -u
program="$1"
name=$(basename "$program")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -m 700 "$folder/runtime"
failed=0
for asked in "" wayland xcb; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE QT_QPA_PLATFORM="$asked" \
    XDG_RUNTIME_DIR="$folder/runtime" timeout 20 "$program" >"$folder/out" 2>"$folder/err"
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "QT_QPA_PLATFORM='$asked': expected status 2, got $status"; cat "$folder/err"; failed=1
  elif ! grep -q "^$name: no display could be opened" "$folder/err"; then
    echo "QT_QPA_PLATFORM='$asked': no message under the name $name"; cat "$folder/err"; failed=1
  fi
done

# WAYLAND_DISPLAY set, no X server: the message names Qt's Wayland plugin when
# Qt finds none (a copy of the program whose qt.conf points Qt to a plugin
# folder without it), and not when the plugin is there.
mkdir -p "$folder/copy/plugins/platforms"
cp "$program" "$(dirname "$program")"/*.so "$folder/copy/" 2>/dev/null
printf '[Paths]\nPlugins = %s\n' "$folder/copy/plugins" >"$folder/copy/qt.conf"
for copy in yes no; do
  run="$program"; [ "$copy" = yes ] && run="$folder/copy/$name"
  env -u DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nowhere-0 \
    XDG_RUNTIME_DIR="$folder/runtime" timeout 20 "$run" >"$folder/out" 2>"$folder/err"
  status=$?
  named=no; grep -q "^$name: no display could be opened.*Wayland plugin.*qt6-wayland" "$folder/err" && named=yes
  if [ "$status" -ne 2 ] || [ "$named" != "$copy" ]; then
    echo "WAYLAND_DISPLAY set, plugin missing: $copy: status $status, plugin named: $named"; cat "$folder/err"
    failed=1
  fi
done

# Still running when stopped (124): it started on the X server. Xvfb runs
# without resetting when its last client leaves: after a reset it signals
# xvfb-run again (SIGUSR1, its "ready"), and a signal that lands while
# xvfb-run cleans up makes it take a removal that went well for one that
# failed (status 5), on a busy machine.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$folder/runtime" \
  LYRICSYNC_AUDIO_SINK="fakesink sync=true" timeout 3 "$program" >"$folder/out" 2>"$folder/err"
status=$?
if [ "$status" -ne 124 ]; then
  echo "Wayland asked for, X11 there: expected it to run, got $status"; cat "$folder/err"; failed=1
fi
exit $failed
