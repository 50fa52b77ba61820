#!/usr/bin/env bash
# Builds the GStreamer player's tests with ThreadSanitizer in a build folder of
# their own and runs those that play through a sound server, PulseAudio and
# PipeWire (the sink's threads: GStreamer's writer, its clock's readers and
# PulseAudio's loop). Only the player's test program is built.
# Usage: scripts/test-tsan.sh [BUILD_DIR]   (default build-tsan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-tsan}
jobs=$(nproc)

# GLib and GStreamer lock with futexes ThreadSanitizer does not see, and are not
# built with it: what happens inside them is theirs.
suppressions=$(mktemp)
log=$(mktemp)
trap 'rm -f "$suppressions" "$log"' EXIT
cat >"$suppressions" <<'SUPP'
called_from_lib:libglib-2.0.so
called_from_lib:libgobject-2.0.so
called_from_lib:libgstreamer-1.0.so
called_from_lib:libgstbase-1.0.so
called_from_lib:libgstaudio-1.0.so
called_from_lib:libpulse.so
called_from_lib:libpulsecommon-16.1.so
race:libglib-2.0.so
race:libgobject-2.0.so
race:libgstreamer-1.0.so
race:libgstbase-1.0.so
race:libgstaudio-1.0.so
race:libgstcoreelements.so
race:libgstplayback.so
race:libQt6Core.so
SUPP
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions"
export QT_QPA_PLATFORM=offscreen

run_quietly() {
    "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

run_quietly cmake -S "$root" -B "$build" -G Ninja -DLYRICSYNC_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_quietly cmake --build "$build" -j "$jobs" --target player_tests
cd "$build"
run_quietly ctest --output-on-failure -j 1 --timeout 300 -R '^player\.(audio|pulse|pipewire)\.Pulse'
sed -n 's/^.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*$/\2 \1/p' "$log" |
    awk '{ printf "thread-sanitized: %d passed, %d failed\n", $1 - $2, $2 }'
