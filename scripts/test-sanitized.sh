#!/usr/bin/env bash
# Builds the rules, the dialog, the display library and the scenario runner with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder, and
# runs their tests there, and the LRC player's document. The GStreamer player,
# the song analysis and the programs themselves are left out.
# Usage: scripts/test-sanitized.sh [BUILD_DIR]   (default build-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-asan}
jobs=$(nproc)
targets=(unit_tests vistrel vistrel_tests vistrel_widget_tests widget_tests lyricsync-sim
         lrcplayer_content_tests lrcplayer_document_tests)
# Tests of programs this build does not make: the player's, the program's, end to end.
skipped='_NOT_BUILT$|^app\.|^e2e\.|^player\.|^lrcplayer\.'

# Leak checks stay on, with nothing suppressed: Qt's offscreen platform leaks
# nothing these tests see, once the programs' mains wait for Qt's pool threads
# to end (WaitForQtPoolThreadsToEnd). The same settings apply while the build
# lists the tests of each test program.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

log=$(mktemp)
trap 'rm -f "$log"' EXIT
run_quietly() {
    "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}

run_quietly cmake -S "$root" -B "$build" -G Ninja -DLYRICSYNC_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
run_quietly cmake --build "$build" -j "$jobs" --target "${targets[@]}"
cd "$build"
run_quietly ctest --output-on-failure -j "$jobs" --timeout 300 -E "$skipped"
sed -n 's/^.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*$/\2 \1/p' "$log" |
    awk '{ printf "sanitized: %d passed, %d failed\n", $1 - $2, $2 }'
