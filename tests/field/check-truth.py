#!/usr/bin/python3
"""Checks make-many.py's truth against what it rendered: one short song of each
engine (espeak-ng English and Mandarin, flite, festival), each in another file
format, and every line's true start against where that line's lead voice
really begins, from the lead's own track alone, decoded as the mix is: the
first 5 ms frame within 40 dB of the line's loudest. Exit 1 when a line is
more than 20 ms off.

    check-truth.py [WORK_DIR]
"""

import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

from many import formats, plan as plans  # noqa: E402
from many.common import RATE  # noqa: E402
from many.output import audio_name, make_one  # noqa: E402

TOLERANCE_MS = 20
FRAME = int(0.005 * RATE)
FRAME_MS = FRAME * 1000.0 / RATE
ENGINES = [("espeak", "en-us+f2", "en", "mp3"), ("espeak", "cmn", "cmn", "ogg"),
           ("flite", "slt", "en", "mp3-id3"), ("festival", "kal_diphone", "en", "flac")]


def short_plan(i, engine, voice, lang, fmt):
    """A short song with every way of hiding a start on, but lines back to back
    (whose starts no energy onset can find in the lead alone)."""
    plan = plans.draw_plan(f"truth-{engine}-{lang}", 900 + i)
    plan.update(engine=engine, voice=voice, lang=lang, format=fmt, length=40.0, intro=4.0, back_to_back=0.0,
                pickups=0.5, breaths=0.9, soft=0.5, backing=True, choir=True, vibrato=True, legato=True,
                split="check")
    return plan


def frame_levels(sound):
    frames = len(sound) // FRAME
    return np.sqrt(np.mean(sound[:frames * FRAME].reshape(frames, FRAME) ** 2, axis=1))


def heard_start_ms(levels, line, previous_end_ms):
    """The first frame after the line before that comes within 40 dB of this line's loudest."""
    begin = max(int(previous_end_ms / FRAME_MS) + 1, int((line["start_ms"] - 300) / FRAME_MS))
    end = int(line["words"][-1]["end_ms"] / FRAME_MS)
    span = levels[begin:end]
    loud = np.nonzero(span > span.max() * 10 ** (-40 / 20))[0]
    return (begin + loud[0]) * FRAME_MS


def check(work):
    failures = 0
    for i, (engine, voice, lang, fmt) in enumerate(ENGINES):
        plan = short_plan(i, engine, voice, lang, fmt)
        delay = formats.delay_ms(fmt)
        make_one((plan, work, os.path.join(work, "parts"), delay, True))
        with open(os.path.join(work, plan["name"] + ".json"), encoding="utf-8") as f:
            truth = json.load(f)
        levels = frame_levels(formats.decoded_mono(os.path.join(work, audio_name(plan, ".lead"))))
        errors, previous_end = [], -1000
        for line in truth["lines"]:
            errors.append(heard_start_ms(levels, line, previous_end) - line["start_ms"])
            previous_end = line["words"][-1]["end_ms"]
        off = [e for e in errors if abs(e) > TOLERANCE_MS]
        failures += len(off)
        print(f"check-truth: {plan['name']} ({fmt}, delay {delay:.1f} ms): {len(errors)} lines, "
              f"heard minus true {min(errors):+.0f}..{max(errors):+.0f} ms, {len(off)} over {TOLERANCE_MS} ms")
    return failures


def main():
    if len(sys.argv) > 1:
        os.makedirs(os.path.join(sys.argv[1], "parts"), exist_ok=True)
        return check(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "parts"))
        return check(work)


if __name__ == "__main__":
    sys.exit(1 if main() else 0)
