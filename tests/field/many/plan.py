"""What each song is made of, drawn at random from its seed over the kinds:
the language, the lead's engine and voice, the band, tempo, level, the ways a
line can begin, and the file format."""

import numpy as np

from . import band, voices

FORMATS = ["mp3", "mp3-id3", "ogg", "flac"]
LONG_SONGS = 3  # of the set, these last 4-5 minutes; the rest 1-3


def draw_plan(name, seed, long_song=False):
    rng = np.random.default_rng(seed)
    lang = "cmn" if rng.random() < 0.25 else "en"
    engines = sorted({e for e, _ in voices.voices_for(lang)})
    engine = str(rng.choice(engines))  # the engine first: each as likely, whatever its number of voices
    choices = [v for e, v in voices.voices_for(lang) if e == engine]
    voice = str(choices[int(rng.integers(len(choices)))])
    others = [v for v in voices.voices_for(lang) + voices.voices_for("en") if v != (engine, voice)]
    kind = float(rng.random())
    made_by = "sampled" if kind < 0.5 else ("synth" if kind < 0.75 else "sox")
    kits = band.hydrogen_kits()
    plan = dict(
        name=name, seed=seed, lang=lang, engine=engine, voice=voice,
        band=made_by,
        drums=(str(rng.choice(kits)) if rng.random() < 0.6 else "gm") if made_by == "sampled" else made_by,
        bpm=int(rng.integers(60, 161)),
        voice_db=round(float(rng.uniform(-9, 6)), 1),
        length=float(rng.uniform(240, 300) if long_song else rng.uniform(60, 180)),
        intro=float(rng.uniform(20, 40) if rng.random() < 0.3 else rng.uniform(4, 12)),
        solo=bool(rng.random() < 0.4),
        pickups=float(rng.choice([0.0, 0.3, 0.6])),
        offbeat=float(rng.choice([0.0, 0.2, 0.4])),
        back_to_back=float(rng.choice([0.0, 0.0, 0.3, 0.6])),
        breaths=float(rng.choice([0.0, 0.5, 0.9])),
        soft=float(rng.choice([0.0, 0.0, 0.4, 0.8])),
        legato=bool(rng.random() < 0.5),
        vibrato=bool(rng.random() < 0.6),
        backing=bool(rng.random() < 0.45),
        choir=bool(rng.random() < 0.35),
        busy_hats=bool(rng.random() < 0.4),
        strings=float(rng.uniform(0.6, 1.3)),
        synth=dict(drums=float(rng.uniform(0.6, 1.2)), hats=float(rng.uniform(0.4, 1.8)),
                   plucks=float(rng.uniform(0.3, 1.0))),
        format=str(rng.choice(FORMATS)),
    )
    if plan["soft"]:
        plan["strings"] = max(plan["strings"], 1.0)  # a soft entry rises under held strings
    pick = rng.permutation(len(others))
    plan["backing_voice"] = list(others[pick[0]])
    plan["choir_voices"] = [list(others[i]) for i in pick[1:4]]
    return plan


def draw_field(count, seed):
    """count plans, the last LONG_SONGS of them long, and the tuning part: a
    fixed draw of a third of them (by the seed alone, never by results)."""
    plans = []
    for i in range(count):
        long_song = i >= count - LONG_SONGS
        probe = draw_plan("", seed * 1000 + i, long_song)
        name = f"m{i + 1:02d}-{probe['engine']}-{probe['lang']}"
        plans.append(draw_plan(name, seed * 1000 + i, long_song))
    tuning = set(np.random.default_rng(seed).permutation(count)[:count // 3].tolist())
    for i, plan in enumerate(plans):
        plan["split"] = "tuning" if i in tuning else "held-out"
    return plans
