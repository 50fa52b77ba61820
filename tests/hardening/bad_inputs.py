#!/usr/bin/env python3
"""Bad inputs through the whole dialog: each case makes some files, runs a
scenario through lyricsync-sim in a fresh folder and checks that the run ends
normally within the time limit with exactly the expected message boxes (none
means silence), that the lyric lines loaded are the expected bytes, that an LRC
file written holds those bytes unchanged, that the files made before the run are
all still there unchanged, and that no file appeared but the expected ones.

A case is a dict:
  files     {path: bytes, or a function of no arguments giving bytes}
  dirs      [path] folders to make; mode {path: octal mode} to set
  steps     scenario lines (str, or bytes for raw path bytes); "dump" is added
  boxes     the message box texts the run shows, in order
  lines     the lyric lines the list holds at the end (or line_count: their number)
  lrc       (path, lines): an LRC file holds these lines, each as it came, in its
            timed records
  new       the paths that appear during the run
Paths are UTF-8 text or raw bytes. Usage: bad_inputs.py LYRICSYNC_SIM [NAME...]
"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile

AUDIO = b"fake audio"
START = "start -A:song.mp3 -T:lyrics.txt"
LRC_HEAD = b"[ar:unknown]\r\n[ti:sample]\r\n[al:none]\r\n[by:me]\r\n"
TAG = re.compile(rb"\[\d+:\d\d\.\d\d\d\]")
CANNOT_OPEN_TEXT = "无法打开指定的文本文件!"
CANNOT_SAVE_LRC = "无法保存LRC歌词文件!"
BIG_LINE = b"%07d the quick brown fox jumps over the lazy dog\r\n"
BIG_LINES = 50 * 1024 * 1024 // len(BIG_LINE % 0)


def binary_bytes():
    data = bytearray(random.Random(7).randbytes(4096))
    data[0:1] = b"x"  # no byte order mark by chance
    data[100:101] = b"\0"
    data[3000:3001] = b"\x1a"  # the end of the text
    return bytes(data)


def loaded_lines(data):
    """The lines a lyric text holds: up to 0x1A, each up to its first NUL."""
    return [line.split(b"\0")[0] for line in data.split(b"\x1a")[0].splitlines()]


def big_text():
    return b"".join(BIG_LINE % i for i in range(BIG_LINES))


BINARY = binary_bytes()
BAD_GBK = [b"\x81", b"\xff\xfe\x80", b"ok \x81\x7f end", b"\xa1"]
BAD_UTF8 = [b"\xe4\xb8", b"\xc0\xaf overlong", b"\xed\xa0\x80 surrogate", "歌词".encode() + b"\xff"]
THREE = [b"one", b"two", b"three"]
GBK_SONG = b"Music/\xd2A.MP3"  # 0xD2 0x41: one GBK character whose second byte is "A"
GBK_TEXT = b"Music/\xb8\xe8\xb4\xca.txt"


def utf16_binary_bytes():
    """Random UTF-16 big-endian units (lone surrogates among them, and line
    ends, NULs and a U+001A) after the byte-order mark."""
    data = bytearray(random.Random(16).randbytes(4096))
    for at, unit in [(200, b"\x00\n"), (900, b"\x00\x00"), (1500, b"\x00\r"), (2200, b"\xd8\x00"),
                     (2600, b"\xdc\x00"), (3800, b"\x00\x1a")]:
        data[at:at + 2] = unit
    return b"\xfe\xff" + bytes(data)


def text(lines):
    return b"\r\n".join(lines) + b"\r\n"


UTF16_BINARY = utf16_binary_bytes()
UTF16_AS_UTF8 = loaded_lines(UTF16_BINARY[2:].decode("utf-16-be", "replace").encode("utf-8"))
REPLACED = "\ufffd".encode("utf-8")
# A lone high and a lone low surrogate, and an odd byte at the very end.
UTF16_DAMAGED = (b"\xff\xfe" + "A".encode("utf-16-le") + b"\x00\xd8" + "B\n".encode("utf-16-le")
                 + b"\x00\xdc" + "\n歌".encode("utf-16-le") + b"A")
UTF16_DAMAGED_LINES = [b"A" + REPLACED + b"B", REPLACED, "歌".encode("utf-8") + REPLACED]


CASES = [
    dict(name="binary file as lyrics",
         files={"song.mp3": AUDIO, "lyrics.txt": BINARY},
         steps=["media 100", START, "click 1023"],
         boxes=[], lines=loaded_lines(BINARY), lrc=("song.LRC", loaded_lines(BINARY)),
         new=["song.LRC"]),
    dict(name="UTF-16 with lone surrogates and an odd byte count",
         files={"song.mp3": AUDIO, "lyrics.txt": UTF16_DAMAGED},
         steps=["media 100", START, "click 1023"],
         boxes=[], lines=UTF16_DAMAGED_LINES, lrc=("song.LRC", UTF16_DAMAGED_LINES), new=["song.LRC"]),
    dict(name="binary file as UTF-16 lyrics",
         files={"song.mp3": AUDIO, "lyrics.txt": UTF16_BINARY},
         steps=["media 100", START, "click 1023"],
         boxes=[], lines=UTF16_AS_UTF8, lrc=("song.LRC", UTF16_AS_UTF8), new=["song.LRC"]),
    dict(name="50 MB lyric file",
         files={"song.mp3": AUDIO, "lyrics.txt": big_text},
         steps=[START], boxes=[], line_count=BIG_LINES, new=[]),
    dict(name="invalid GBK bytes",
         files={"song.mp3": AUDIO, "lyrics.txt": text(BAD_GBK)},
         steps=["media 100", START, "click 1023"],
         boxes=[], lines=BAD_GBK, lrc=("song.LRC", BAD_GBK), new=["song.LRC"]),
    dict(name="invalid UTF-8 bytes",
         files={"song.mp3": AUDIO, "lyrics.txt": text(BAD_UTF8)},
         steps=["media 100", START, "click 1023"],
         boxes=[], lines=BAD_UTF8, lrc=("song.LRC", BAD_UTF8), new=["song.LRC"]),
    dict(name="UTF-8 Chinese folders",
         files={"音乐/专辑/歌.mp3": AUDIO, "歌词/歌.txt": text(THREE)},
         steps=["media 60", "start -A:音乐/专辑/歌.mp3 -T:歌词/歌.txt", "click 1023"],
         boxes=[], lines=THREE, lrc=("音乐/专辑/歌.LRC", THREE), new=["音乐/专辑/歌.LRC"]),
    dict(name="raw GBK bytes in file names",
         files={GBK_SONG: AUDIO, GBK_TEXT: text(THREE)},
         steps=["media 60", b"start -A:" + GBK_SONG + b" -T:" + GBK_TEXT, "click 1023"],
         boxes=[], lines=THREE, lrc=(b"Music/\xd2A.LRC", THREE), new=[b"Music/\xd2A.LRC"]),
    dict(name="unreadable lyric file", needs_permissions=True,
         files={"song.mp3": AUDIO, "lyrics.txt": text(THREE)}, mode={"lyrics.txt": 0o000},
         steps=["start", "choose lyrics.txt", "click 1004"],
         boxes=[CANNOT_OPEN_TEXT], lines=[], new=[]),
    dict(name="lyric file vanished",
         files={"song.mp3": AUDIO},
         steps=["start -A:song.mp3 -T:gone.txt", "choose gone.txt", "click 1004"],
         boxes=[CANNOT_OPEN_TEXT], lines=[], new=[]),
    dict(name="text path is a folder",
         files={"song.mp3": AUDIO}, dirs=["lyrics.txt"],
         steps=[START], boxes=[CANNOT_OPEN_TEXT], lines=[], new=[]),
    dict(name="LRC target is a folder",
         files={"song.mp3": AUDIO, "lyrics.txt": text(THREE)}, dirs=["song.LRC"],
         steps=["media 10", START, "click 1005", "position 2", "click 1006", "click 1010",
                "click 1023", "click 1007"],
         boxes=[CANNOT_SAVE_LRC, CANNOT_SAVE_LRC], lines=THREE, lrc=("song_Temp.LRC", THREE[:2]),
         new=["song_Temp.LRC"]),
    dict(name="song folder differs from the lowered path",
         files={"Música/ALBUM/Song.MP3": AUDIO, "Música/ALBUM/lyrics.txt": text(THREE)},
         steps=["media 60", "start -A:Música/ALBUM/Song.MP3 -T:Música/ALBUM/lyrics.txt",
                "click 1023"],
         boxes=[], lines=THREE, lrc=("Música/ALBUM/song.LRC", THREE),
         new=["Música/ALBUM/song.LRC"]),
    # A song that never opened leaves "生成" off; "一键完成" has no song to read
    # the duration from and does nothing.
    dict(name="song folder does not exist",
         files={"lyrics.txt": text(THREE)},
         steps=["start", "choose Gone/Song.mp3", "click 1003", "choose lyrics.txt", "click 1004",
                "click 1023", "click 1007"],
         boxes=[], lines=THREE, new=[]),
]


def as_bytes(value):
    return value if isinstance(value, bytes) else value.encode("utf-8")


def prepare(folder, case):
    for path in case.get("dirs", []):
        os.makedirs(os.path.join(folder, as_bytes(path)))
    for path, content in case.get("files", {}).items():
        full = os.path.join(folder, as_bytes(path))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(content() if callable(content) else content)
    for path, mode in case.get("mode", {}).items():
        os.chmod(os.path.join(folder, as_bytes(path)), mode)


def snapshot(folder):
    """Every file and folder below folder: relative path -> bytes, or None for a folder."""
    found = {}
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            full = os.path.join(top, name)
            relative = os.path.relpath(full, folder)
            if os.path.isdir(full) or not os.access(full, os.R_OK):
                found[relative] = None
            else:
                with open(full, "rb") as f:
                    found[relative] = f.read()
    return found


def run(sim, folder, case):
    steps = [as_bytes(step) for step in case["steps"]] + [b"dump"]
    scenario = os.path.join(folder, b".run.scn")
    with open(scenario, "wb") as f:
        f.write(b"\n".join(steps) + b"\n")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=os.path.join(folder, b".runtime"))
    os.mkdir(env["XDG_RUNTIME_DIR"], 0o700)
    result = subprocess.run([sim, scenario], cwd=folder, env=env, capture_output=True, timeout=240)
    os.remove(scenario)
    os.rmdir(env["XDG_RUNTIME_DIR"])
    return result


def box_texts(log):
    return [entry[len("msgbox("):].split("|")[0] for entry in log if entry.startswith("msgbox(")]


def record_text(record):
    """The text after a timed record's leading tag; None without one."""
    tag = TAG.match(record)
    return record[tag.end():] if tag else None


def lrc_problems(folder, path, lines):
    full = os.path.join(folder, as_bytes(path))
    if not os.path.isfile(full):
        return [f"no LRC file {path!r}"]
    with open(full, "rb") as f:
        data = f.read()
    if not data.startswith(LRC_HEAD) or not data.endswith(b"\r\n"):
        return [f"{path!r} is not a whole LRC file: {data[:60]!r}...{data[-20:]!r}"]
    texts = [record_text(record) for record in data[len(LRC_HEAD):-2].split(b"\r\n")]
    if texts[:-1] != lines or texts[-1] is None:
        return [f"{path!r} holds {texts!r}, expected {lines!r} and the end record"]
    return []


def dump_problems(case, dumps):
    """What the run showed and what its list holds at the end, against the case."""
    last = dumps[-1]
    log = [entry.encode("latin-1").decode("utf-8", "replace") for d in dumps for entry in d["log"]]
    problems = []
    if box_texts(log) != case["boxes"]:
        problems.append(f"message boxes {box_texts(log)}, expected {case['boxes']}")
    items = [item.encode("latin-1") for item in last["list"]["items"]]
    if "lines" in case and items != case["lines"]:
        problems.append(f"lines {items[:10]!r}, expected {case['lines'][:10]!r}")
    if "line_count" in case and last["line_count"] != case["line_count"]:
        problems.append(f"{last['line_count']} lines, expected {case['line_count']}")
    return problems


def file_problems(folder, case, before):
    """The LRC written, files lost or changed, and files that should not be there."""
    problems = lrc_problems(folder, *case["lrc"]) if "lrc" in case else []
    after = snapshot(folder)
    for path, content in before.items():
        if after.get(path, b"gone") != content:
            problems.append(f"{path!r} was changed or lost")
    appeared = set(after) - set(before)
    if appeared != {as_bytes(p) for p in case["new"]}:
        problems.append(f"new files {sorted(appeared)}, expected {case['new']}")
    return problems


def check(sim, case):
    with tempfile.TemporaryDirectory(prefix="bad-input-") as folder:
        folder = os.fsencode(folder)
        prepare(folder, case)
        before = snapshot(folder)
        result = run(sim, folder, case)
        if result.returncode != 0:
            return [f"exit status {result.returncode}: {result.stderr.decode('utf-8', 'replace')[-2000:]}"]
        dumps = [json.loads(line) for line in result.stdout.decode("latin-1").splitlines()]
        return dump_problems(case, dumps) + file_problems(folder, case, before)


def main():
    sim = os.path.abspath(sys.argv[1])
    chosen = sys.argv[2:]
    failed = 0
    for case in CASES:
        if chosen and case["name"] not in chosen:
            continue
        if case.get("needs_permissions") and os.geteuid() == 0:
            print(f"skipped (root reads any file): {case['name']}", file=sys.stderr)
            continue
        problems = check(sim, case)
        if problems:
            failed += 1
            print(f"{case['name']}:\n  " + "\n  ".join(problems))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
