#!/usr/bin/python3
"""Brings a field set made elsewhere (the shared field-foreign folder: gen.py,
NAME.mp3, NAME.truth.json) into this field's shape, so that the benchmark reads
it as it reads its own: NAME.json with the truth in ms and the tap passes, the
song beside it, and index.json with every song's split "foreign". The folder's
gen.py writes beside itself, so it runs in a copy; the set is made again only
when the folder's gen.py is newer than what OUT_DIR holds.

    foreign-field.py SOURCE_DIR OUT_DIR
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def convert(truth, name):
    def ms(seconds):
        return int(round(seconds * 1000))

    lines = [dict(start_ms=ms(line["start"]), text=line["text"],
                  words=[dict(text=w, start_ms=ms(s)) for w, s in zip(line["words"], line["word_starts"])])
             for line in truth["lines"]]
    for line, after in zip(truth["lines"], lines):
        after["words"][-1]["end_ms"] = ms(line["end"])
    return dict(song=name, language=truth.get("lang", ""), beat_ms=round(truth["beat_s"] * 1000, 1),
                audio=name + ".mp3", split="foreign", lines=lines,
                tap_passes=[[ms(tap["time"]) for tap in taps] for taps in truth["taps"]])


def main(source, out):
    index = os.path.join(out, "index.json")
    if os.path.exists(index) and os.path.getmtime(index) >= os.path.getmtime(os.path.join(source, "gen.py")):
        return
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "set")
        shutil.copytree(source, copy)
        subprocess.run([sys.executable, os.path.join(copy, "gen.py")], check=True, stdout=subprocess.DEVNULL)
        names = sorted(f[:-len(".truth.json")] for f in os.listdir(copy) if f.endswith(".truth.json"))
        for name in names:
            with open(os.path.join(copy, name + ".truth.json"), encoding="utf-8") as f:
                truth = convert(json.load(f), name)
            with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(truth, f, ensure_ascii=False, indent=1)
            shutil.copy(os.path.join(copy, name + ".mp3"), os.path.join(out, name + ".mp3"))
    with open(index, "w", encoding="utf-8") as f:
        json.dump(dict(songs=[dict(name=n, split="foreign", audio=n + ".mp3") for n in names]), f, indent=1)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
