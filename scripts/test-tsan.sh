#!/usr/bin/env bash
# Builds the GStreamer player's tests with ThreadSanitizer in a build folder of
# their own and runs the test of our sink's PulseAudio side through both sound
# servers, PulseAudio and PipeWire: its writer, the clock that reads the heard
# count, the application's pause, resume and seek, and PulseAudio's loop, with
# the server killed and started again. Only the player's test program is built.
# The whole player is not run here: GLib and GStreamer, which Debian does not
# build with ThreadSanitizer, hand their buffers between threads with atomics
# and futexes it cannot see, and it reports those hand-overs as races.
# Usage: scripts/test-tsan.sh [BUILD_DIR]   (default build-tsan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-tsan}
jobs=$(nproc)

# libpulse hands the loop's mutex between its threads with atomics of its own,
# which ThreadSanitizer does not see either: accesses inside pa_mutex_lock are
# libpulse's, never ours.
suppressions=$(mktemp)
log=$(mktemp)
trap 'rm -f "$suppressions" "$log"' EXIT
echo 'race:pa_mutex_lock' >"$suppressions"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions"
export QT_QPA_PLATFORM=offscreen

run_quietly() {
    "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

run_quietly cmake -S "$root" -B "$build" -G Ninja -DLYRICSYNC_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_quietly cmake --build "$build" -j "$jobs" --target player_tests
cd "$build"
run_quietly ctest --output-on-failure -j 1 --timeout 300 -R '^player\.(audio|pulse\.PulseStream|pipewire\.PulseStream)'
sed -n 's/^.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*$/\2 \1/p' "$log" |
    awk '{ printf "thread-sanitized: %d passed, %d failed\n", $1 - $2, $2 }'
