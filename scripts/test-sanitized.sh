#!/usr/bin/env bash
# Builds the rules, the dialog, the display library and the scenario runner with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder, and
# runs their tests there, and the LRC player's: its document, its song analysis,
# its fit and library check, and its window (offscreen, with the GStreamer
# player on the silent sink). The
# player's own tests, the programs themselves and the tests through a sound
# server are left out.
# Usage: scripts/test-sanitized.sh [BUILD_DIR]   (default build-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-asan}
jobs=$(nproc)
targets=(unit_tests vistrel vistrel_tests vistrel_widget_tests widget_tests lyricsync-sim
         lrcplayer_content_tests lrcplayer_document_tests lrcplayer_analysis_tests lrcplayer_window_tests
         lrcplayer_fit_tests lrcplayer_check_tests lrcplayer_check_fit_tests)
# Tests of programs this build does not make (the player's, the programs', end
# to end, the field songs'), and the window's taps through a sound server.
skipped='_NOT_BUILT$|^app\.|^e2e\.|^player\.|^lrcplayer\.(command_line|check_library|field\.|window\.taps_through)'

# Leak checks stay on: Qt's offscreen platform leaks nothing these tests see,
# once the programs' mains wait for Qt's pool threads to end
# (WaitForQtPoolThreadsToEnd); what GLib keeps for the process's life is
# suppressed (tests/lrcplayer/lsan.supp, with its reason). The same settings
# apply while the build lists the tests of each test program.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$root/tests/lrcplayer/lsan.supp:print_suppressions=0"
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
