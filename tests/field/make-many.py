#!/usr/bin/python3
"""Makes the field set of many makes: song-like mixes of many kinds and sources
whose every line and word start is known.

    make-many.py OUT_DIR [--count N] [--seed S] [--stems] [--only NAME...]

The songs are drawn at random from the seed over the kinds (many/plan.py):
English and Mandarin sung by espeak-ng, flite and festival voices made to sing
(a pitch per note, held vowels, vibrato, legato); a band rendered from
recorded samples (a GM sound font through fluidsynth, Hydrogen's drum kits) or
synthesised (make-field.py's band); tempos 60-160; the lead +6 to -9 dB;
pickups, breaths, soft entries, back-to-back lines, backing voices, a choir,
long intros and solos; MP3 with and without its ID3 tag, Ogg Vorbis, FLAC.

For each song, in OUT_DIR: NAME.<ext>, NAME.json (the truth in
make-field.py's shape, in the timeline GStreamer decodes the file to, with the
tap passes of its human tapper model, the audio file's name and the song's
plan), NAME.txt; with --stems also NAME.lead.<ext>, the sung lead alone. And
index.json: every song with its split, a fixed seeded third "tuning", the rest
"held-out". A song whose NAME.json is newer than every file of this generator
is kept (the songs are cached; so are the spoken words and drum kits, in
OUT_DIR/parts, while they too are newer). Everything is seeded: the same run gives the
same files.
"""

import argparse
import json
import os
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from many import formats, plan as plans  # noqa: E402
from many.output import audio_name, generator_time, make_one, up_to_date  # noqa: E402

def write_index(out, field):
    index = [dict(name=p["name"], split=p["split"], audio=audio_name(p), format=p["format"], lang=p["lang"],
                  engine=p["engine"], voice=p["voice"], band=p["band"], drums=p["drums"], bpm=p["bpm"],
                  voice_db=p["voice_db"]) for p in field]
    with open(os.path.join(out, "index.json"), "w", encoding="utf-8") as f:
        json.dump(dict(songs=index), f, ensure_ascii=False, indent=1)


def main():
    args = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    args.add_argument("out")
    args.add_argument("--count", type=int, default=42)
    args.add_argument("--seed", type=int, default=23)
    args.add_argument("--stems", action="store_true")
    args.add_argument("--only", nargs="*", default=None)
    args.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    opts = args.parse_args()
    field = plans.draw_field(opts.count, opts.seed)
    os.makedirs(opts.out, exist_ok=True)
    cache = os.path.join(opts.out, "parts")
    os.makedirs(cache, exist_ok=True)
    for part in os.listdir(cache):  # words and kits made by an older generator may differ
        if os.path.getmtime(os.path.join(cache, part)) < generator_time():
            os.remove(os.path.join(cache, part))
    write_index(opts.out, field)
    todo = [p for p in field if (opts.only is None or p["name"] in opts.only) and not up_to_date(opts.out, p, opts.stems)]
    if not todo:
        return
    delays = {fmt: formats.delay_ms(fmt) for fmt in sorted({p["format"] for p in todo})}
    jobs = [(p, opts.out, cache, delays[p["format"]], opts.stems) for p in todo]
    with ProcessPoolExecutor(max_workers=opts.jobs) as pool:
        for name in pool.map(make_one, jobs):
            print(f"make-many: {name}", file=sys.stderr)


if __name__ == "__main__":
    main()
