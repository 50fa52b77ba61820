#!/usr/bin/env python3
"""Runs one scenario file through lyricsync-sim in a fresh folder and checks it.

Besides the runner's own commands, a scenario holds directives in comments:
  #file PATH: CONTENT     make a file before the run (CONTENT takes \\n, \\r, \\xNN escapes)
  #dir PATH               make a folder before the run
  #chmod MODE PATH        change a mode before the run (octal)
  #expect JSON            the dump before it holds at least these keys and values
                          (objects compared key by key, lists and scalars exactly)
  #expect-log JSON        the dump before it logged exactly these entries
  #after-file PATH: CONTENT   after the run the file holds exactly these bytes
  #after-missing PATH     after the run there is no such file
  #exit N                 the runner's exit status (default 0)
  #without-display        run a copy of the runner that has no display library beside it
  #locale NAME            run under this locale (LC_ALL); "C" when not given
Expected strings are written as UTF-8 and compared with the dump's byte strings.
"""
import codecs
import json
import os
import subprocess
import sys
import shutil
import tempfile

without_display = False
locale = "C"


def unescape(text):
    return codecs.escape_decode(text.encode("utf-8"))[0]


def as_dump_text(value):
    """Expected UTF-8 text in the form the dump gives bytes: one char per byte."""
    if isinstance(value, str):
        return value.encode("utf-8").decode("latin-1")
    if isinstance(value, list):
        return [as_dump_text(v) for v in value]
    if isinstance(value, dict):
        return {k: as_dump_text(v) for k, v in value.items()}
    return value


def mismatch(expected, actual, path="$"):
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return f"{path}: expected an object, got {actual!r}"
        for key, value in expected.items():
            if key not in actual:
                return f"{path}.{key}: missing"
            problem = mismatch(value, actual[key], f"{path}.{key}")
            if problem:
                return problem
        return None
    if expected != actual:
        return f"{path}: expected {expected!r}, got {actual!r}"
    return None


def parse(scenario_path):
    setup, expects, after, exit_code = [], [], [], 0
    global without_display, locale
    dumps = 0
    with open(scenario_path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line == "dump":
                dumps += 1
                expects.append([])
            elif line.startswith("#file ") or line.startswith("#after-file "):
                kind, rest = line.split(" ", 1)
                path, content = rest.split(": ", 1) if ": " in rest else (rest.rstrip(":"), "")
                (setup if kind == "#file" else after).append((kind, path, unescape(content)))
            elif line.startswith("#dir ") or line.startswith("#chmod "):
                setup.append((line.split(" ", 1)[0], line.split(" ", 1)[1], None))
            elif line.startswith("#after-missing "):
                after.append(("#after-missing", line.split(" ", 1)[1], None))
            elif line.startswith("#expect-log ") or line.startswith("#expect "):
                if not expects:
                    sys.exit(f"{scenario_path}:{number}: #expect before any dump")
                kind, text = line.split(" ", 1)
                expects[-1].append((kind, number, as_dump_text(json.loads(text))))
            elif line.startswith("#locale "):
                locale = line.split(" ", 1)[1]
            elif line == "#without-display":
                without_display = True
            elif line.startswith("#exit "):
                exit_code = int(line.split(" ", 1)[1])
    return setup, expects, after, exit_code


def prepare(folder, setup):
    for kind, path, content in setup:
        if kind == "#file":
            full = os.path.join(folder, path)
            os.makedirs(os.path.dirname(full) or folder, exist_ok=True)
            with open(full, "wb") as f:
                f.write(content)
        elif kind == "#dir":
            os.makedirs(os.path.join(folder, path), exist_ok=True)
        elif kind == "#chmod":
            mode, target = path.split(" ", 1)
            os.chmod(os.path.join(folder, target), int(mode, 8))


def check_after(folder, after):
    failures = []
    for kind, path, content in after:
        full = os.path.join(folder, path)
        if kind == "#after-missing":
            if os.path.lexists(full):
                failures.append(f"{path}: should not exist")
        elif not os.path.isfile(full):
            failures.append(f"{path}: missing")
        else:
            with open(full, "rb") as f:
                actual = f.read()
            if actual != content:
                failures.append(f"{path}: expected {content!r}\n  got {actual!r}")
    return failures


def main():
    sim, scenario = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    setup, expects, after, exit_code = parse(scenario)
    with tempfile.TemporaryDirectory(prefix="scenario-") as folder:
        prepare(folder, setup)
        if without_display:
            os.mkdir(os.path.join(folder, ".bin"))
            sim = shutil.copy(sim, os.path.join(folder, ".bin"))
        runtime = os.path.join(folder, ".runtime")
        os.mkdir(runtime, 0o700)
        # The end word of plain ASCII lyrics follows the locale: every scenario
        # names the one it runs under.
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, LC_ALL=locale)
        run = subprocess.run([sim, scenario], cwd=folder, env=env, capture_output=True, timeout=120)
        failures = []
        if run.returncode != exit_code:
            failures.append(f"exit status {run.returncode}, expected {exit_code}")
        dumps = [json.loads(line) for line in run.stdout.decode("latin-1").splitlines() if line]
        if len(dumps) != len(expects):
            failures.append(f"{len(dumps)} dumps, expected {len(expects)}")
        for dump, checks in zip(dumps, expects):
            for kind, number, expected in checks:
                problem = (mismatch(expected, dump.get("log")) if kind == "#expect-log"
                           else mismatch(expected, dump))
                if problem:
                    failures.append(f"line {number}: {problem}")
        failures += check_after(folder, after)
    if failures:
        print(run.stderr.decode("utf-8", "replace"), file=sys.stderr)
        print("\n".join(failures))
        return 1
    print(f"{os.path.basename(scenario)}: {sum(len(c) for c in expects)} checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
