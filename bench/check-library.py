#!/usr/bin/python3
"""The library check's pace and memory: lrcplayer --check over a made-up library.

    check-library.py BUILD_DIR [SONGS [FIELD_SONG]]   (default: 1000 check-4min)

Makes a field song (tests/field/make-field.py; check-4min is four minutes long,
t-library one; cached in BUILD_DIR/field) and a library of SONGS copies of it (hard links, so the disk
holds one), each with its own LRC: the true times, or shifted by 0.8, -1.5 or
+3 s, as downloaded files are. Then runs lrcplayer --check on it with a cache
folder of its own, reading the program's resident memory as the 10th, 100th
and 1000th song is done, and runs it again (every song unchanged: the cache).

Prints "name value" lines:
  songs, cores                 the library's size, the cores the check may use
  wall_s, cpu_s                the first run's wall-clock and CPU time
  songs_per_min_per_core       songs / wall minutes / cores (what a user waits)
  songs_per_cpu_min            songs / CPU minutes (what each core manages,
                               whatever else the machine runs)
  rss_mb_at_N                  resident memory when N songs were done
  peak_rss_mb                  the most it held
  cached_run_s                 the second run, nothing changed
  verdicts                     how many of each verdict
"""

import collections
import csv
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHIFTS_MS = (0, 800, -1500, 3000)
RSS_POINTS = (10, 100, 1000)


def make_song(build, name):
    field = os.path.join(build, "field")
    subprocess.run(["/usr/bin/python3", os.path.join(REPO, "tests/field/make-field.py"), field, name],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(field, name + ".mp3"), os.path.join(field, name + ".json")


def lrc_text(lines, shift_ms):
    out = []
    for line in lines:
        ms = max(0, line["start_ms"] + shift_ms)
        out.append("[%02d:%05.2f]%s\n" % (ms // 60000, ms % 60000 / 1000, line["text"]))
    return "".join(out)


def make_library(folder, song, truth, count):
    lines = json.load(open(truth))["lines"]
    texts = [lrc_text(lines, shift) for shift in SHIFTS_MS]
    for i in range(count):
        sub = os.path.join(folder, "album%02d" % (i // 100))
        os.makedirs(sub, exist_ok=True)
        os.link(song, os.path.join(sub, "song %04d.mp3" % i))
        with open(os.path.join(sub, "song %04d.lrc" % i), "w", encoding="utf-8") as f:
            f.write(texts[i % len(texts)])


def rss_mb(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def run_check(lrcplayer, folder, csv_path, env, count):
    """Runs the check; gives its wall time, CPU time, RSS at the points and peak."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    process = subprocess.Popen([lrcplayer, "--check", folder, "--csv", csv_path], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    rss, peak = {}, 0.0
    for line in process.stderr:
        if line.startswith("["):
            done = int(line[1:line.index("/")])
            if done in RSS_POINTS or done == count:
                rss[done] = rss_mb(process.pid)
            if done == count:
                peak = rss_mb(process.pid, "VmHWM")
    process.wait()
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, rss, peak


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(argv[1])
    count = int(argv[2]) if len(argv) > 2 else 1000
    name = argv[3] if len(argv) > 3 else "check-4min"
    lrcplayer = os.path.join(build, "bin", "lrcplayer")
    song, truth = make_song(build, name)
    work = tempfile.mkdtemp(prefix="check-library-", dir=build)
    try:
        folder = os.path.join(work, "music")
        make_library(folder, song, truth, count)
        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
        csv_path = os.path.join(work, "table.csv")
        wall, cpu, rss, peak = run_check(lrcplayer, folder, csv_path, env, count)
        cores = len(os.sched_getaffinity(0))
        print("song", name)
        print("songs", count)
        print("cores", cores)
        print("wall_s %.1f" % wall)
        print("cpu_s %.1f" % cpu)
        print("songs_per_min_per_core %.1f" % (count / (wall / 60) / cores))
        print("songs_per_cpu_min %.1f" % (count / (cpu / 60)))
        for done in sorted(rss):
            print("rss_mb_at_%d %.1f" % (done, rss[done]))
        print("peak_rss_mb %.1f" % peak)
        with open(csv_path, newline="", encoding="utf-8") as f:
            verdicts = collections.Counter(row["verdict"] for row in csv.DictReader(f))
        cached_wall, _, _, _ = run_check(lrcplayer, folder, csv_path, env, count)
        print("cached_run_s %.2f" % cached_wall)
        print("verdicts", ", ".join("%s %d" % item for item in sorted(verdicts.items())))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main(sys.argv)
