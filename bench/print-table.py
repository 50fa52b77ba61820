#!/usr/bin/env python3
"""Prints the benchmark results as one compact table.

usage: print-table.py RULES_JSON DIALOG_JSON TMPFS_JSON PROGRAM_TXT [LRCPLAYER_JSON]

The JSON files are Google Benchmark output with repetitions (the median
aggregate is shown; TMPFS_JSON has the dialog's stamps with the song in
memory); PROGRAM_TXT holds the "name value" lines of
program-measures.sh; LRCPLAYER_JSON the LRC player's benchmarks. A missing
file leaves its rows out."""

import json
import math
import sys

# (label, source, key, field, unit, target or None)
ROWS = [
    ("PositionToMark", "rules", "BM_PositionToMark", "real_time", "ns", None),
    ("SplitLyricText, 100,000 lines", "rules", "BM_SplitLyricText/100000", "real_time", "ms", None),
    ("LoadLyricText, 100,000 lines", "dialog", "BM_LoadLyricText/100000", "real_time", "ms", 200),
    ("  the same, then layout and paint", "dialog", "BM_LoadLyricTextAndPaint/100000", "real_time", "ms", None),
    ("BuildLrc, 10,000 lines", "rules", "BM_BuildLrc/10000", "real_time", "ms", None),
    ("BuildLrc + WriteFileReplacing, 10,000", "rules", "BM_BuildLrcAndWrite/10000", "real_time", "ms", None),
    ("WriteLrc(true), 10,000 lines", "dialog", "BM_WriteLrcWorkingCopy/10000", "real_time", "ms", None),
    ("disk: write + fsync of 4 KB", "rules", "BM_FlushSmallFile", "real_time", "ms", None),
    ("stamp (1006), 100 lines: median", "dialog", "BM_Stamp/100/manual_time", "median_ms", "ms", 1),
    ("  p90", "dialog", "BM_Stamp/100/manual_time", "p90_ms", "ms", None),
    ("stamp (1006), 10,000 lines: median", "dialog", "BM_Stamp/10000/manual_time", "median_ms", "ms", 15),
    ("  p90", "dialog", "BM_Stamp/10000/manual_time", "p90_ms", "ms", None),
    ("  in memory (tmpfs), 100 lines", "tmpfs", "BM_Stamp/100/manual_time", "median_ms", "ms", None),
    ("  in memory (tmpfs), 10,000 lines", "tmpfs", "BM_Stamp/10000/manual_time", "median_ms", "ms", None),
    ("stamp + repaint, 100 lines: median", "dialog", "BM_StampAndRepaint/100/manual_time", "median_ms", "ms", None),
    ("stamp + repaint, 10,000 lines: median", "dialog", "BM_StampAndRepaint/10000/manual_time", "median_ms", "ms", None),
    ("start to first painted frame", "program", "first_frame_s", None, "s", 0.35),
    ("  start to window mapped", "program", "first_map_s", None, "s", None),
    ("resident memory after start-up", "program", "rss_mb", None, "MB", 60),
    ("  proportional (PSS)", "program", "pss_mb", None, "MB", None),
    ("CPU idle, 10 s", "program", "cpu_idle_pct", None, "%", 0.5),
    ("CPU recording, 10 s", "program", "cpu_record_pct", None, "%", None),
    ("lrcplayer: an edit, 10,000 lines", "lrcplayer", "BM_EditOneLine/10000", "real_time", "ms", 1),
    ("  shift a line and all later ones", "lrcplayer", "BM_ShiftLaterLines/10000", "real_time", "ms", 1),
    ("  an edit past 4,999 lines, and undo", "lrcplayer", "BM_EditAndUndo/10000", "real_time", "ms", None),
    ("  a line moved with 20 word tags", "lrcplayer", "BM_MoveLineWithWords/10000", "real_time", "ms", 1),
    ("  save, 10,000 lines, all edited", "lrcplayer", "BM_SaveLrc/10000", "real_time", "ms", 10),
    ("    its bytes, without the disk", "lrcplayer", "BM_EditedBytes/10000", "real_time", "ms", None),
    ("lrcplayer: start to first painted window", "program", "lrcplayer_first_frame_s", None, "s", 0.2),
    ("  start to window mapped", "program", "lrcplayer_first_map_s", None, "s", None),
    ("  highlight behind the heard position", "program", "lrcplayer_highlight_lag_ms", None, "ms", 16),
    ("    p90", "program", "lrcplayer_highlight_lag_p90_ms", None, "ms", None),
    ("    largest", "program", "lrcplayer_highlight_lag_max_ms", None, "ms", None),
    ("  analysis of a 5-minute MP3", "lrcplayer", "BM_AnalyzeFiveMinuteMp3/iterations:1/real_time",
     "real_time", "s", 1),
    ("  snap, demo lines 150-300 ms late: median", "lrcplayer", "BM_SnapErrorOnDemo",
     "median_error_ms", "ms", 30),
    ("    worst", "lrcplayer", "BM_SnapErrorOnDemo", "worst_error_ms", "ms", 60),
]

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_benchmarks(path):
    """Median aggregates by run name."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError):
        return {}
    medians = {}
    for run in data.get("benchmarks", []):
        if run.get("aggregate_name") == "median" and not run.get("error_occurred"):
            medians[run["run_name"]] = run
    return medians


def load_program(path):
    try:
        with open(path, encoding="utf-8") as f:
            pairs = (line.split() for line in f if line.strip())
            return {p[0]: float(p[1]) for p in pairs if len(p) == 2}
    except (OSError, ValueError):
        return {}


def benchmark_value(run, field, unit):
    if field != "real_time":
        return run.get(field)
    seconds = run["real_time"] * TIME_UNITS[run.get("time_unit", "ns")]
    return seconds / TIME_UNITS[unit]


def row_value(sources, source, key, field, unit):
    found = sources[source].get(key)
    if found is None:
        return None
    if source == "program":
        return found
    return benchmark_value(found, field, unit)


def verdict(value, target):
    if target is None:
        return ""
    return "ok" if value <= target else "MISS"


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    sources = {
        "rules": load_benchmarks(argv[1]),
        "dialog": load_benchmarks(argv[2]),
        "tmpfs": load_benchmarks(argv[3]),
        "program": load_program(argv[4]),
        "lrcplayer": load_benchmarks(argv[5]) if len(argv) == 6 else {},
    }
    print(f"{'measure':42} {'median':>10}  {'target':>8}  verdict")
    for label, source, key, field, unit, target in ROWS:
        value = row_value(sources, source, key, field, unit)
        if value is None or math.isnan(value):
            print(f"{label:42} {'n/a':>10}")
            continue
        shown = f"{value:.3g} {unit}" if value < 100 else f"{value:.0f} {unit}"
        goal = f"≤ {target:g} {unit}" if target is not None else ""
        print(f"{label:42} {shown:>10}  {goal:>8}  {verdict(value, target)}")


if __name__ == "__main__":
    main(sys.argv)
