"""A made song written out: its audio file, its truth (make-field.py's shape)
with the tap passes, its lyric text, and the lead's own track when asked."""

import json
import os
import tempfile

import numpy as np

from . import formats, song as songs
from .common import HERE, make_field

TAP_PASSES = 2


def generator_time():
    field = os.path.dirname(HERE)
    files = [os.path.join(field, "make-many.py"), os.path.join(field, "make-field.py")]
    files += [os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith(".py")]
    return max(os.path.getmtime(f) for f in files)


def audio_name(plan, stem=""):
    return plan["name"] + stem + "." + formats.EXTENSIONS[plan["format"]]


def up_to_date(out, plan, stems):
    made = os.path.join(out, plan["name"] + ".json")
    wanted = [audio_name(plan)] + ([audio_name(plan, ".lead")] if stems else [])
    return os.path.exists(made) and all(os.path.exists(os.path.join(out, f)) for f in wanted) \
        and os.path.getmtime(made) >= generator_time()


def write_audio(plan, left, right, path):
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "song.wav")
        make_field.write_wav(wav, left, right)
        formats.encode(plan["format"], wav, path, plan["name"])


def truth(plan, made, delay_ms):
    def ms(seconds):
        return int(round(seconds * 1000 + delay_ms))

    joiner = "" if plan["lang"] == "cmn" else " "
    lines = [dict(start_ms=ms(line["words"][0]["start"]), text=joiner.join(w["text"] for w in line["words"]),
                  words=[dict(text=w["text"], start_ms=ms(w["start"]), end_ms=ms(w["end"])) for w in line["words"]],
                  **{kind: line.get(kind, False) for kind in ("pickup", "soft", "breath", "offbeat", "backing")})
             for line in made["lines"]]
    starts = [line["start_ms"] for line in lines]
    passes = [make_field.tap_pass(starts, made["beat"], np.random.default_rng(plan["seed"] * 100 + p))
              for p in range(TAP_PASSES)]
    return dict(song=plan["name"], language=plan["lang"], beat_ms=round(made["beat"] * 1000, 1),
                voice_db=plan["voice_db"], encoder_delay_ms=round(delay_ms, 2), audio=audio_name(plan),
                split=plan["split"], plan=plan, lines=lines, tap_passes=passes)


def make_one(job):
    plan, out, cache, delay_ms, stems = job
    made = songs.make_song(plan, cache)
    write_audio(plan, made["left"], made["right"], os.path.join(out, audio_name(plan)))
    if stems:
        write_audio(plan, made["lead"], made["lead"], os.path.join(out, audio_name(plan, ".lead")))
    result = truth(plan, made, delay_ms)
    with open(os.path.join(out, plan["name"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(result, f, ensure_ascii=False, indent=1)
    with open(os.path.join(out, plan["name"] + ".txt"), "w", encoding="utf-8") as f:
        f.write("".join(line["text"] + "\n" for line in result["lines"]))
    return plan["name"]
