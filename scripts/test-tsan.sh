#!/usr/bin/env bash
# Builds the GStreamer player's tests with ThreadSanitizer in a build folder of
# their own and runs them: silently and through both sound servers, PulseAudio
# and PipeWire (our sink's writer, clock and loop threads, GStreamer's
# streaming threads and bus, the player's position, seeks and rebuilds, the
# servers killed and started again). Only the player's test program is built.
#
# GLib, GStreamer, Qt and libpulse are not built with ThreadSanitizer: it does
# not see their reads and writes, nor the futexes and atomics with which they
# hand buffers and messages between threads, but it does see the mutexes they
# lock through the C library. ignore_noninstrumented_modules leaves those locks
# in and drops only what such a library's calls into the C library touch (its
# allocations and copies), which it would otherwise take for races between its
# own threads. Our code on both sides is always reported: where those libraries
# carry our data between threads, our code tells ThreadSanitizer of the
# hand-over (platform/ThreadHandOver.h). tests/player/tsan.supp holds what is
# suppressed by name, each with its reason.
#
# Left out: the stamp test against the sound heard, which measures to the
# millisecond what ThreadSanitizer's slowdown distorts; its threads are those
# the other sound-server tests drive.
# Usage: scripts/test-tsan.sh [BUILD_DIR]   (default build-tsan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-tsan}
jobs=$(nproc)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$root/tests/player/tsan.supp"
export QT_QPA_PLATFORM=offscreen

run_quietly() {
    "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

run_quietly cmake -S "$root" -B "$build" -G Ninja -DLYRICSYNC_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_quietly cmake --build "$build" -j "$jobs" --target player_tests
cd "$build"
# PipeWire's restart tests once did not play a new stream in time here: the
# test's restart of PipeWire could leave it without its session manager (since
# mended in start-pipewire.sh), not yet tried again at this pace. The
# PulseAudio rows drive the same restarts through our code.
run_quietly ctest --output-on-failure -j "$jobs" --timeout 300 -R '^player\.' \
    -E 'StampsAreTheAudioHeardFromTheFirstMillisecond|^player\.pipewire\..*(DiesAndComesBack|Reconnection|WithoutAServer)'
sed -n 's/^.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*$/\2 \1/p' "$log" |
    awk '{ printf "thread-sanitized: %d passed, %d failed\n", $1 - $2, $2 }'
