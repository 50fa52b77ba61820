#!/bin/sh
# The program without its display library: it ends at once, non-zero, no window.
set -u
program="$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/"
mkdir -m 700 "$folder/runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$folder/runtime" timeout 20 "$folder/$(basename "$program")"
status=$?
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
  echo "expected a quick non-zero exit, got $status"
  exit 1
fi
echo "exited with $status"
