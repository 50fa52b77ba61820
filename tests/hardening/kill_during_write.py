#!/usr/bin/env python3
"""Kills lyricsync-sim with SIGKILL while "一键完成" writes a large final LRC file,
many times over, and checks that song.LRC is after each kill one whole LRC file:
the one there before, or one that a finished write made.

A write goes to a new file beside song.LRC (.lrc-XXXXXX) that is renamed over
it once complete, so a kill inside a write leaves that new file behind. That is
accepted: the finished file is never touched, and the leftover holds only the
start of the killed write. Each kill may leave at most one such file.

Usage: kill_during_write.py LYRICSYNC_SIM
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time

LINES = 20000
DURATIONS = [97, 131, 173, 211, 257, 307, 353, 401]
KILLS = 50
TIME_BUDGET = 20.0  # seconds for the kills; fewer kills on a slow build
WRITES_PER_RUN = 400  # far more than a run gets through before its kill
END_RECORD_END = b"]\xbd\xe1\xca\xf8\r\n"  # the end word in GBK
OLD_LRC = (b"[ar:unknown]\r\n[ti:sample]\r\n[al:none]\r\n[by:me]\r\n"
           b"[00:00.000]old\r\n[00:01.000]\xbd\xe1\xca\xf8\r\n")
LEFTOVER = re.compile(r"\.lrc-[A-Za-z0-9]{6}")


def sim_env(folder):
    runtime = os.path.join(folder, ".runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    # The end word of these ASCII lyrics follows the locale: "C" gives it in GBK.
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, LC_ALL="C")


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def run_to_end(sim, folder, scenario):
    write(folder, "run.scn", scenario.encode())
    run = subprocess.run([sim, "run.scn"], cwd=folder, env=sim_env(folder),
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if run.returncode != 0:
        sys.stderr.buffer.write(run.stderr[-4000:])
        raise RuntimeError(f"a run to its end exited with status {run.returncode}")


def make_references(sim, folder):
    """One run writes ref0.LRC ... for every duration, without being killed."""
    steps = ["start -A:song.mp3 -T:lyrics.txt"]
    for k, duration in enumerate(DURATIONS):
        write(folder, f"ref{k}.mp3", b"fake audio")
        steps += [f"choose ref{k}.mp3", "click 1003", f"media {duration}", "click 1023"]
    run_to_end(sim, folder, "\n".join(steps) + "\n")
    references = [read(folder, f"ref{k}.LRC") for k in range(len(DURATIONS))]
    for ref in references:
        assert ref.startswith(b"[ar:unknown]\r\n") and ref.endswith(END_RECORD_END), ref[:80]
        assert ref.count(b"\r\n") == 4 + LINES + 1, ref.count(b"\r\n")
    assert len(set(references)) == len(references), "durations gave equal files"
    return references


def leftovers(folder):
    return {name for name in os.listdir(folder) if LEFTOVER.fullmatch(name)}


def one_write_seconds(sim, folder):
    """How long a run takes to start, load the lyrics and write once."""
    started = time.monotonic()
    run_to_end(sim, folder, "start -A:song.mp3 -T:lyrics.txt\nclick 1023\n")
    return time.monotonic() - started


def kill_run(sim, folder, known, writes_to_pass, delay, latest):
    """Starts a run, watches for its writes' new files and kills it delay seconds
    after the new file of write number writes_to_pass + 1 shows up, or at the
    latest after latest seconds. Returns the exit status of a run that ended
    before it was killed, else None."""
    with open(os.path.join(folder, ".runtime", "kill.err"), "wb") as errors:
        process = subprocess.Popen([sim, "kill.scn"], cwd=folder, env=sim_env(folder),
                                   stdout=subprocess.DEVNULL, stderr=errors)
    passed = set()
    give_up = time.monotonic() + latest
    try:
        while process.poll() is None and time.monotonic() < give_up:
            new = leftovers(folder) - known - passed
            if new and len(passed) >= writes_to_pass:
                time.sleep(delay)
                break
            passed |= new
    finally:
        ended = process.poll()
        process.kill()
        process.wait(timeout=30)
    return ended


def check_after_kill(folder, complete, known_files, references):
    """The problems found after one kill; the leftover of the killed write, if any."""
    problems = []
    if read(folder, "song.LRC") not in complete:
        problems.append("song.LRC is not one whole LRC file")
    new = leftovers(folder) - known_files
    stray = set(os.listdir(folder)) - known_files - new
    if stray:
        problems.append(f"stray files {sorted(stray)}")
    if len(new) > 1:
        problems.append(f"one kill left {len(new)} files: {sorted(new)}")
    for name in new:
        if not any(ref.startswith(read(folder, name)) for ref in references):
            problems.append(f"{name} is not the start of a write")
    return problems, new


def prepare(sim, folder):
    """The song, its lyrics, the LRC files finished writes make, and the kill
    scenario: many writes, each with the next duration. The song is opened again
    before each write, so that each starts from cleared marks as a reference does."""
    write(folder, "song.mp3", b"fake audio")
    write(folder, "lyrics.txt", b"".join(b"line %d of the lyrics\n" % i for i in range(LINES)))
    references = make_references(sim, folder)
    steps = ["start -A:song.mp3 -T:lyrics.txt"]
    for i in range(WRITES_PER_RUN):
        steps += [f"media {DURATIONS[i % len(DURATIONS)]}", "choose song.mp3", "click 1003", "click 1023"]
    write(folder, "kill.scn", ("\n".join(steps) + "\n").encode())
    return references


def kill_many_times(sim, folder, references):
    """Kills runs until KILLS or TIME_BUDGET; returns the problems found."""
    first_write = one_write_seconds(sim, folder)
    write(folder, "song.LRC", OLD_LRC)
    complete = set(references) | {OLD_LRC}
    chance = random.Random(1)
    seen, kills, inside = set(os.listdir(folder)), 0, 0
    deadline = time.monotonic() + TIME_BUDGET
    while kills < KILLS and time.monotonic() < deadline:
        ended = kill_run(sim, folder, seen, chance.randint(0, 2), chance.uniform(0, 0.003),
                         first_write * chance.uniform(0.8, 2.5))
        kills += 1
        if ended is not None:
            said = read(folder, ".runtime/kill.err").decode(errors="replace").splitlines()[-30:]
            return [f"run {kills} ended by itself with exit status {ended}", *said]
        problems, new = check_after_kill(folder, complete, seen, references)
        if problems:
            return [f"after kill {kills}: {problem}" for problem in problems]
        inside += len(new)
        seen |= new
    print(f"{kills} kills, {inside} inside a write", file=sys.stderr)
    return [] if inside else [f"none of {kills} kills landed inside a write: nothing was tested"]


def main():
    sim = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="kill-during-write-") as folder:
        problems = kill_many_times(sim, folder, prepare(sim, folder))
    print("\n".join(problems), end="\n" if problems else "")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
