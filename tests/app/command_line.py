#!/usr/bin/env python3
"""The program's own options, run without a display: what each prints where,
and the exit status. Usage: command_line.py PROGRAM VERSION"""
import os
import subprocess
import sys

program, version = sys.argv[1], sys.argv[2]

# Neither X11 nor Wayland, nor a platform plugin chosen: Qt could not start.
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
env["QT_QPA_PLATFORM"] = ""

HELP_PARTS = ["Usage", "用法", "-A:", "-T:", "LYRICS.txt", "--version", "定位", "_Temp.LRC", ".LRC"]

RUNS = "runs"  # went on to start Qt, which without a display ends the program, saying so

# (name, arguments, exit status, standard output check, standard error check)
CASES = [
    ("help", ["--help"], 0, HELP_PARTS, None),
    ("help beside a song", ["song.mp3", "--help"], 0, HELP_PARTS, None),
    ("version", ["--version"], 0, f"lyricsync {version}\n", None),
    ("unknown option", ["--x"], 2, "", ["'--x'"] + HELP_PARTS),
    ("an option after the files", ["a.mp3", "--verbose"], 2, "", ["'--verbose'"]),
    ("two songs", ["a.mp3", "b.wma"], 2, "", ["at most one song"]),
    ("two lyric texts", ["a.txt", "b.TXT"], 2, "", ["at most one song"]),
    ("a song and its lyrics", ["My Song.mp3", "My Song.TXT"], RUNS, "", None),
    ("a dashed path after --", ["--", "--song.mp3"], RUNS, "", None),
    ("the switch form has no options", ["-A:a.mp3", "--help", "-T:a.txt"], RUNS, "", None),
]


def check(name, stream, text, expected):
    if expected is None:
        return [] if text == "" else [f"{name}: {stream} should be empty, got {text!r}"]
    if isinstance(expected, str):
        return [] if text == expected else [f"{name}: {stream} {text!r}, expected {expected!r}"]
    return [f"{name}: {stream} lacks {part!r}" for part in expected if part not in text]


failures = []
for name, arguments, status, out, err in CASES:
    run = subprocess.run([program] + arguments, env=env, capture_output=True, timeout=30)
    stderr = run.stderr.decode("utf-8", "replace")
    if status == RUNS:
        if "lyricsync: no display could be opened" not in stderr or "Usage" in stderr:
            failures.append(f"{name}: exit {run.returncode}, expected the program to start ({stderr[:200]!r})")
    else:
        if run.returncode != status:
            failures.append(f"{name}: exit {run.returncode}, expected {status}")
        failures += check(name, "stderr", stderr, err)
    failures += check(name, "stdout", run.stdout.decode("utf-8"), out)

# Output that cannot be written is a failure, not a success.
with open("/dev/full", "w") as full:
    run = subprocess.run([program, "--version"], env=env, stdout=full, stderr=subprocess.DEVNULL)
if run.returncode == 0:
    failures.append("version to a full disk: exit 0")

print("\n".join(failures) if failures else f"{len(CASES) + 1} cases passed")
sys.exit(1 if failures else 0)
