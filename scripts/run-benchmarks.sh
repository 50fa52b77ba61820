#!/usr/bin/env bash
# run-benchmarks.sh [BUILD_DIR]
# Builds the benchmarks and runs them all: the pure rules, the dialog's
# handlers and the LRC player's document and analysis under Google Benchmark (median of BENCH_REPETITIONS runs, default 5),
# then snap over the field set (tests/field/make-field.py: song-like mixes made
# once into BUILD_DIR/field, with their true line starts and tap passes),
# then the real programs on the demo song under their own Xvfb (first painted
# frame: median of FRAME_RUNS starts, default 10; memory and CPU: median of
# CPU_RUNS starts, default 3). Prints one table; the raw results stay in
# BUILD_DIR/bench-results. Then the player on its own through a PulseAudio
# server of its own (PlayerBench: open and play times, the position against the
# audio heard, the server dying; OpenRaceStress: RACE_LAUNCHES launches of the
# dialog, default 200, clicking "开始" at the open). The machine should be
# otherwise idle: the stamps flush the working copy to disk, and other disk
# writers slow that down; the player's numbers want the processor.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
repetitions=${BENCH_REPETITIONS:-5}
frame_runs=${FRAME_RUNS:-10}
cpu_runs=${CPU_RUNS:-3}
results=$build/bench-results
mkdir -p "$results"

race_launches=${RACE_LAUNCHES:-200}
if ! cmake --build "$build" --target bench_rules bench_dialog bench_lrcplayer lyricsync lrcplayer \
    highlight_lag_probe PlayerBench OpenRaceStress bench_field bench_fit >"$results/build.log" 2>&1; then
  cat "$results/build.log" >&2
  echo "run-benchmarks: could not build the benchmarks (is libbenchmark-dev installed?)" >&2
  exit 1
fi
cmake --build "$build" --target first_frame_probe >>"$results/build.log" 2>&1 || true

# google_benchmark PROGRAM OUT_JSON [ARGS...]
google_benchmark() {
  local program=$1 out=$2
  shift 2
  echo "running $program $* ..." >&2
  QT_QPA_PLATFORM=offscreen "$build/bin/$program" "$@" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out_format=json --benchmark_out="$out" >"$out.log" 2>&1 \
    || { cat "$out.log" >&2; echo "run-benchmarks: $program failed" >&2; }
}

program_measures() {
  : >"$results/program.txt"
  if [ ! -x "$build/bin/first_frame_probe" ] || ! command -v xvfb-run >/dev/null \
    || ! command -v xdotool >/dev/null; then
    echo "run-benchmarks: skipping the program's measures (needs Xvfb, xdotool, Xlib)" >&2
    return
  fi
  echo "running the program under Xvfb ..." >&2
  xvfb-run -a -s "-screen 0 1024x768x24 -br -nolisten tcp" \
    "$repo/bench/program-measures.sh" "$build" "$frame_runs" "$cpu_runs" \
    >"$results/program.txt" 2>"$results/program.log" \
    || { cat "$results/program.log" >&2; echo "run-benchmarks: program measures failed" >&2; }
}

google_benchmark bench_rules "$results/rules.json"
google_benchmark bench_dialog "$results/dialog.json"
# The stamps again in memory, where flushing to disk costs nothing: what is
# left is the handler's own work.
if [ -d /dev/shm ]; then
  TMPDIR=/dev/shm google_benchmark bench_dialog "$results/dialog-tmpfs.json" --benchmark_filter=Stamp
fi
google_benchmark bench_lrcplayer "$results/lrcplayer.json"
echo "making the field set and snapping it ..." >&2
if /usr/bin/python3 "$repo/tests/field/make-field.py" "$build/field" all 2>"$results/field.log"; then
  "$build/bin/bench_field" "$build/field" >"$results/field.txt" 2>>"$results/field.log" \
    || { cat "$results/field.log" >&2; echo "run-benchmarks: bench_field failed" >&2; }
else
  cat "$results/field.log" >&2
  echo "run-benchmarks: could not make the field set (needs espeak-ng, python3-numpy, lame)" >&2
fi
# Fit: the field set and the foreign set (../shared/field-foreign, made in a
# copy of its own: its scripts write beside themselves) changed as other copies
# of a song are.
echo "making the fit set and fitting it ..." >&2
foreign_src=${FIELD_FOREIGN:-$repo/../shared/field-foreign}
foreign=$build/field-foreign
if [ -d "$foreign_src" ] && [ ! -e "$foreign/s1_pop_en.truth.json" ]; then
  mkdir -p "$foreign" && cp -r "$foreign_src"/. "$foreign"/ \
    && /usr/bin/python3 "$foreign/gen.py" >>"$results/fit.log" 2>&1 || echo "run-benchmarks: no foreign set" >&2
fi
if /usr/bin/python3 "$repo/bench/make-fit-set.py" "$build/fit-set" "$build/field" "$foreign" 2>>"$results/fit.log"; then
  "$build/bin/bench_fit" "$build/fit-set" >"$results/fit.txt" 2>>"$results/fit.log" \
    || { cat "$results/fit.log" >&2; echo "run-benchmarks: bench_fit failed" >&2; }
else
  cat "$results/fit.log" >&2
  echo "run-benchmarks: could not make the fit set (needs sox, python3-numpy)" >&2
fi
program_measures
# The highlight behind the heard position, in the real window on the demo.
echo "running lrcplayer's highlight on the demo ..." >&2
QT_QPA_PLATFORM=offscreen LYRICSYNC_AUDIO_SINK="fakesink sync=true" \
  "$build/bin/highlight_lag_probe" "$repo/samples/demo.mp3" "$repo/samples/demo.LRC" 5 \
  >>"$results/program.txt" 2>"$results/highlight.log" \
  || { cat "$results/highlight.log" >&2; echo "run-benchmarks: highlight probe failed" >&2; }
echo "running the player through PulseAudio and through PipeWire ..." >&2
"$repo/tests/pulse/with-pulse.sh" "$build/bin/PlayerBench" "$repo/tests/fixtures/make-audio.sh" \
  >"$results/player.txt" 2>"$results/player.log" || echo "run-benchmarks: PlayerBench failed" >&2
"$repo/tests/pulse/with-pulse.sh" --pipewire "$build/bin/PlayerBench" \
  "$repo/tests/fixtures/make-audio.sh" --server >>"$results/player.txt" 2>>"$results/player.log" \
  || echo "run-benchmarks: PlayerBench through PipeWire failed" >&2
echo "launching the dialog $race_launches times ..." >&2
QT_QPA_PLATFORM=offscreen LYRICSYNC_AUDIO_SINK="fakesink sync=true" \
  "$build/bin/OpenRaceStress" "$race_launches" >"$results/race.txt" 2>"$results/race.log" || true
python3 "$repo/bench/print-table.py" "$results/rules.json" "$results/dialog.json" \
  "$results/dialog-tmpfs.json" "$results/program.txt" "$results/lrcplayer.json"
echo
echo "Snap on the field set (bench/FieldBench.cpp):"
cat "$results/field.txt" 2>/dev/null || true
echo
echo "Fit (bench/FitBench.cpp):"
cat "$results/fit.txt" 2>/dev/null || true
echo
echo "The player (bench/PlayerBench.cpp, through PulseAudio, then PipeWire):"
cat "$results/player.txt"
tail -n 1 "$results/race.txt"
