#!/usr/bin/env bash
# run-benchmarks.sh [BUILD_DIR]
# Builds the benchmarks and runs them all: the pure rules, the dialog's
# handlers and the LRC player's document and analysis under Google Benchmark (median of BENCH_REPETITIONS runs, default 5),
# then snap over the field set (tests/field/make-field.py: song-like mixes made
# once into BUILD_DIR/field, with their true line starts and tap passes), and
# over the field of many makes (tests/field/make-many.py, into
# BUILD_DIR/field-many, its truth checked first by check-truth.py) with its
# tuning part, its held-out part and the foreign set (FOREIGN_FIELD, default
# ../shared/field-foreign beside the repository, made into BUILD_DIR/field-foreign)
# side by side (FIELD_ONLY=1: these alone),
# then lrcplayer --check over a made-up library (bench/check-library.py;
# CHECK_SONGS songs, default 1000), then the real programs on the demo song under their own Xvfb (first painted
# frame: median of FRAME_RUNS starts, default 10; memory and CPU: median of
# CPU_RUNS starts, default 3). Prints one table; the raw results stay in
# BUILD_DIR/bench-results. Then the player on its own through a PulseAudio
# server of its own (PlayerBench: open and play times, the position against the
# audio heard, the server dying; OpenRaceStress: RACE_LAUNCHES launches of the
# dialog, default 200, clicking "开始" at the open; SeekToSound: from a seek to
# the new place heard, at rest and with two processes spinning). The machine should be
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
foreign=${FOREIGN_FIELD:-$repo/../shared/field-foreign}
"$repo/scripts/install-deps.sh" --bench

field_parts() {
  local sets=("$build/field-many") log=$results/field-parts.log
  echo "making the field of many makes and snapping it ..." >&2
  /usr/bin/python3 "$repo/tests/field/check-truth.py" >"$results/field-truth.txt" 2>"$log" \
    || echo "run-benchmarks: the field's truth is off (see field-truth.txt): its figures can't be trusted" >&2
  if ! /usr/bin/python3 "$repo/tests/field/make-many.py" "$build/field-many" 2>>"$log"; then
    cat "$log" >&2
    echo "run-benchmarks: could not make the field of many makes (install-deps.sh --bench)" >&2
    return
  fi
  if [ -d "$foreign" ] && /usr/bin/python3 "$repo/tests/field/foreign-field.py" "$foreign" "$build/field-foreign" 2>>"$log"; then
    sets+=("$build/field-foreign")
  else
    echo "run-benchmarks: no foreign field set at $foreign" >&2
  fi
  "$build/bin/bench_field" --parts "${sets[@]}" >"$results/field-parts.txt" 2>>"$log" \
    || { cat "$log" >&2; echo "run-benchmarks: bench_field --parts failed" >&2; }
}
print_field_parts() {
  echo "Snap and words on the field of many makes and the foreign set (bench/FieldParts.cpp):"
  cat "$results/field-truth.txt" "$results/field-parts.txt" 2>/dev/null || true
}

# FIELD_ONLY=1: the field of many makes and the foreign set alone, for tuning.
if [ -n "${FIELD_ONLY:-}" ]; then
  cmake --build "$build" --target bench_field >"$results/build.log" 2>&1 || { cat "$results/build.log" >&2; exit 1; }
  field_parts
  print_field_parts
  exit 0
fi
if ! cmake --build "$build" --target bench_rules bench_dialog bench_lrcplayer lyricsync lrcplayer \
    highlight_lag_probe PlayerBench OpenRaceStress SeekToSound bench_field bench_fit >"$results/build.log" 2>&1; then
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
field_parts
# Fit: the field set and the foreign set (../shared/field-foreign, made in a
# copy of its own: its scripts write beside themselves) changed as other copies
# of a song are.
echo "making the fit set and fitting it ..." >&2
fit_foreign=$build/fit-foreign
if [ -d "$foreign" ] && [ ! -e "$fit_foreign/s1_pop_en.truth.json" ]; then
  mkdir -p "$fit_foreign" && cp -r "$foreign"/. "$fit_foreign"/ \
    && /usr/bin/python3 "$fit_foreign/gen.py" >>"$results/fit.log" 2>&1 || echo "run-benchmarks: no foreign set" >&2
fi
if /usr/bin/python3 "$repo/bench/make-fit-set.py" "$build/fit-set" "$build/field" "$fit_foreign" 2>>"$results/fit.log"; then
  "$build/bin/bench_fit" "$build/fit-set" >"$results/fit.txt" 2>>"$results/fit.log" \
    || { cat "$results/fit.log" >&2; echo "run-benchmarks: bench_fit failed" >&2; }
else
  cat "$results/fit.log" >&2
  echo "run-benchmarks: could not make the fit set (needs sox, python3-numpy)" >&2
fi
# The library check: a thousand four-minute songs, its pace and its memory.
echo "checking a made-up library of ${CHECK_SONGS:-1000} songs ..." >&2
/usr/bin/python3 "$repo/bench/check-library.py" "$build" "${CHECK_SONGS:-1000}" >"$results/check.txt" \
  2>"$results/check.log" || { cat "$results/check.log" >&2; echo "run-benchmarks: check-library failed" >&2; }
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
echo "measuring seek to sound through PulseAudio and through PipeWire, at rest and at load 2 ..." >&2
: >"$results/seek.txt"
for server in "" --pipewire; do  # PulseAudio, then PipeWire
  for load in 0 2; do
    "$repo/tests/pulse/with-pulse.sh" $server "$build/bin/SeekToSound" --load "$load" \
      >>"$results/seek.txt" 2>>"$results/seek.log" || echo "run-benchmarks: SeekToSound $server failed" >&2
  done
done
echo "launching the dialog $race_launches times ..." >&2
QT_QPA_PLATFORM=offscreen LYRICSYNC_AUDIO_SINK="fakesink sync=true" \
  "$build/bin/OpenRaceStress" "$race_launches" >"$results/race.txt" 2>"$results/race.log" || true
python3 "$repo/bench/print-table.py" "$results/rules.json" "$results/dialog.json" \
  "$results/dialog-tmpfs.json" "$results/program.txt" "$results/lrcplayer.json"
echo
echo "Snap on the field set (bench/FieldBench.cpp):"
cat "$results/field.txt" 2>/dev/null || true
echo
print_field_parts
echo
echo "Fit (bench/FitBench.cpp):"
cat "$results/fit.txt" 2>/dev/null || true
echo
echo "The library check (bench/check-library.py):"
cat "$results/check.txt" 2>/dev/null || true
echo
echo "The player (bench/PlayerBench.cpp, through PulseAudio, then PipeWire):"
cat "$results/player.txt"
tail -n 1 "$results/race.txt"
echo
echo "Seek to sound (bench/player/SeekToSound.cpp):"
cat "$results/seek.txt"
