"""A song laid out and mixed: lines of sung words over the band, with the
breaths, soft entries, pickups, backing voices and choir its plan asks for.
Every lead word's start is known: it is where its note's sound is placed."""

import math

import numpy as np

from . import band, sing, voices
from .common import RATE, add, make_field

CHOIR_WORDS = {"en": ["ah", "oh", "ooh"], "cmn": ["啊", "哦"]}
BACKING_WORDS = {"en": ["yeah", "oh", "hey", "ooh"], "cmn": ["啊", "哦", "耶"]}


def speaks(voice, lang):
    return lang == "en" or voice[1].startswith("cmn")


class Layout:
    """The song's time: its beat, bars, chords, where the intro and solo are."""

    def __init__(self, plan, rng):
        self.beat = 60.0 / plan["bpm"]
        self.bar = 4 * self.beat
        self.s16 = self.beat / 4
        self.intro_bars = max(2, math.ceil(plan["intro"] / self.bar))
        if plan["band"] == "synth":
            self.band_seed = plan["seed"] + 7
            self.key, self.progression = band.synth_key(self.band_seed), band.PROGRESSIONS[0]
        else:
            self.key = int(rng.integers(45, 52))
            self.progression = band.PROGRESSIONS[int(rng.integers(len(band.PROGRESSIONS)))]
        self.solo_bars = []

    def chord(self, t):
        return [self.key + c for c in self.progression[int(t / self.bar) % len(self.progression)]]

    def form(self, length):
        bars = int(length / self.bar) + 2
        starts = {0, self.intro_bars} | ({self.solo_bars[0], self.solo_bars[-1] + 1} if self.solo_bars else set())
        return dict(beat=self.beat, bars=bars, intro_bars=self.intro_bars, key=self.key,
                    progression=self.progression, section_starts=starts, length=length)


class Singer:
    """One voice of one engine with its words, singing notes near its own pitch."""

    def __init__(self, engine, voice, words, cache):
        self.words = voices.speak_words(engine, voice, words, cache)
        self.pitch = voices.voice_pitch(self.words)

    def note_near(self, chord, previous, rng):
        """A chord tone (an octave moved) near the last note and the voice's pitch."""
        centre = previous if previous is not None else self.pitch
        tones = [c + 12 * k for c in chord for k in range(-2, 4)]
        tones = [t for t in tones if abs(t - self.pitch) <= 7] or tones
        near = sorted(tones, key=lambda t: abs(t - centre) + rng.uniform(0, 3))
        return near[0]

    def sing(self, word, note, length_s, vib=None, soft=None):
        return sing.sing(self.words[word], self.pitch, note, length_s, vib, soft)


def next_start(plan, layout, rng, after, first):
    """Where a line's beat falls after `after`, how much of it comes before, and
    whether that beat is half a beat off."""
    rest = 0.0 if first else layout.beat * rng.uniform(0.5, 2.5)
    anchor = math.ceil((after + rest) / layout.beat - 1e-9) * layout.beat
    offbeat = bool(rng.random() < plan["offbeat"])
    if offbeat:
        anchor += layout.beat / 2
    pickup = 0.0
    if rng.random() < plan["pickups"]:
        pickup = float(rng.choice([1, 2, 3])) * layout.s16
        anchor = max(anchor, after + pickup + 0.1)
    return anchor, pickup, offbeat


def sing_line(plan, layout, singer, words, start, pickup, rng, lead, vib):
    """Places one line's words on notes; returns their truth (start, end in s)."""
    fill = (0.97, 1.03) if plan["legato"] else (0.72, 0.9)
    soft = rng.random() < plan["soft"]
    gain = 10 ** (rng.uniform(-2, 2) / 20)
    at, previous, timed = start - pickup, None, []
    for k, word in enumerate(words):
        natural = len(singer.words[word][0]) / singer.words[word][1]
        if k == 0 and pickup:
            span = pickup
        else:
            span = max(1, round(natural * rng.uniform(0.8, 1.3) / layout.s16)) * layout.s16
            if k == len(words) - 1:
                span += int(rng.integers(2, 7)) * layout.s16
        note = singer.note_near(layout.chord(at), previous, rng)
        rise = (0.12, rng.uniform(0.3, 0.6)) if k == 0 and soft else None
        sound = singer.sing(word, note, span * rng.uniform(*fill), vib(rng), rise)
        add(lead, at, sound, gain)
        timed.append(dict(text=word, start=at, end=at + len(sound) / RATE))
        previous, at = note, at + span
    return timed, soft


def lay_lines(plan, layout, singer, lyric, rng, length):
    """The lead track and its lines, one after the other until the song ends."""
    lead = np.zeros(int(length * RATE))
    vib = (lambda r: (r.uniform(4.8, 6.5), r.uniform(0.2, 0.6), r.uniform(0.1, 0.25))) \
        if plan["vibrato"] else (lambda r: None)
    lines, end = [], layout.intro_bars * layout.bar - layout.beat
    for i, words in enumerate(lyric):
        # The solo, when there is one, comes once the song is half sung.
        after_solo = plan["solo"] and not layout.solo_bars and end > length / 2
        if after_solo:
            first_bar = math.ceil((end + layout.beat) / layout.bar)
            layout.solo_bars = list(range(first_bar, first_bar + int(rng.choice([4, 8]))))
            end = (layout.solo_bars[-1] + 1) * layout.bar - layout.beat
        if i and not after_solo and rng.random() < plan["back_to_back"]:
            start, pickup, offbeat = end + rng.uniform(0.0, 0.04), 0.0, False
        else:
            start, pickup, offbeat = next_start(plan, layout, rng, end, first=(i == 0 or after_solo))
        if start + 8 > length:
            break
        timed, soft = sing_line(plan, layout, singer, words, start, pickup, rng, lead, vib)
        lines.append(dict(words=timed, pickup=pickup > 0, soft=soft, offbeat=offbeat))
        end = timed[-1]["end"]
    return lead, lines


def breaths(plan, lines, lead, rng):
    """In-breaths before lines, ending a little before the line's first sound."""
    track = np.zeros(len(lead))
    level = np.sqrt(np.mean(lead[np.abs(lead) > 0] ** 2))
    for i, line in enumerate(lines):
        start = line["words"][0]["start"]
        before = lines[i - 1]["words"][-1]["end"] if i else 0.0
        length, gap = rng.uniform(0.18, 0.35), rng.uniform(0.04, 0.15)
        if rng.random() < plan["breaths"] and start - gap - length > before + 0.05:
            add(track, start - gap - length, sing.breath(rng, length), level * 10 ** (rng.uniform(-18, -9) / 20))
            line["breath"] = True
    return track


def backing(plan, layout, lines, rng, cache, n):
    """Another voice answering the lead in the gaps, sometimes into the next line."""
    left, right = np.zeros(n), np.zeros(n)
    lang = plan["lang"] if speaks(plan["backing_voice"], plan["lang"]) else "en"
    words = BACKING_WORDS[lang] + ([w["text"] for line in lines for w in line["words"][-1:]] if lang == plan["lang"] else [])
    singer = Singer(*plan["backing_voice"], words, cache)
    pan = rng.uniform(0.3, 0.8)
    for i in range(len(lines) - 1):
        gap_from, gap_to = lines[i]["words"][-1]["end"], lines[i + 1]["words"][0]["start"]
        if gap_to - gap_from < 0.6 or rng.random() < 0.35:
            continue
        at = math.ceil((gap_from + 0.05) / layout.beat) * layout.beat
        word = str(rng.choice(list(singer.words)))
        span = min(rng.uniform(0.4, 1.2), gap_to + 0.3 - at)
        if span < 0.2:
            continue
        sound = singer.sing(word, singer.note_near(layout.chord(at), None, rng), span)
        add(left, at, sound, 1 - pan * 0.5)
        add(right, at, sound, pan)
        lines[i + 1]["backing"] = True
    return left, right


def choir(plan, layout, lines, rng, cache, n):
    """Three other voices holding a chord on vowels, on some bars of the verses."""
    left, right = np.zeros(n), np.zeros(n)
    singers = [Singer(e, v, CHOIR_WORDS[plan["lang"] if speaks((e, v), plan["lang"]) else "en"], cache)
               for e, v in plan["choir_voices"]]
    first = layout.intro_bars
    last = int(lines[-1]["words"][-1]["end"] / layout.bar)
    for bar in range(first, last, 2):
        if rng.random() < 0.5:
            continue
        for v, singer in enumerate(singers):
            chord = layout.chord(bar * layout.bar)
            for half in range(4):
                at = bar * layout.bar + half * layout.bar / 2
                note = sorted(chord, key=lambda c: abs(c + 12 * round((singer.pitch - c) / 12) - singer.pitch))[v % 3]
                note += 12 * round((singer.pitch - note) / 12)
                sound = singer.sing(str(rng.choice(list(singer.words))), note, layout.bar / 2 * 0.95)
                pan = (-0.6, 0.0, 0.6)[v % 3]
                add(left, at, sound, 0.5 * (1 - pan))
                add(right, at, sound, 0.5 * (1 + pan))
    return left, right


def solo_melody(layout, rng):
    notes = []
    for bar in layout.solo_bars:
        at = bar * layout.bar
        while at < (bar + 1) * layout.bar - 1e-6:
            length = float(rng.choice([0.5, 1.0, 1.0, 2.0])) * layout.beat
            tone = layout.key + 12 + int(rng.choice([0, 2, 4, 7, 9, 12, 14]))
            notes.append((at, length * 0.9, tone))
            at += length
    return notes


def rms(x):
    """Over where the track sounds: a sparse part is as loud as it sounds."""
    x = x[np.abs(x) > 1e-6]
    return float(np.sqrt(np.mean(x ** 2))) if len(x) else 0.0


def make_song(plan, cache):
    """The mix (left, right), the lead's own track, the lines and the beat."""
    rng = np.random.default_rng(plan["seed"])
    layout = Layout(plan, rng)
    lyric = make_field.make_lyric(dict(lang=plan["lang"], lines=120), rng)
    singer = Singer(plan["engine"], plan["voice"], [w for line in lyric for w in line], cache)
    lead, lines = lay_lines(plan, layout, singer, lyric, rng, plan["length"])
    length = lines[-1]["words"][-1]["end"] + 4
    n = int(length * RATE)
    lead = np.pad(lead, (0, max(0, n - len(lead))))[:n]
    breath = breaths(plan, lines, lead, rng)
    solo = solo_melody(layout, rng)
    if plan["band"] == "synth":
        left, right = band.synth_band(plan, layout.form(length), np.random.default_rng(layout.band_seed), solo)
    elif plan["band"] == "sox":
        left, right = band.sox_band(plan, layout.form(length), rng, solo)
    else:
        left, right = band.sampled_band(plan, layout.form(length), rng, cache, solo)
    sung = np.abs(lead) > 0
    scale = rms(((left + right) / 2)[sung]) / rms(lead[sung]) * 10 ** (plan["voice_db"] / 20)
    lead, breath = lead * scale, breath * scale
    for part, gain_db in ((backing, rng.uniform(-8, -2)), (choir, rng.uniform(-12, -6))):
        if plan["backing" if part is backing else "choir"]:
            extra_left, extra_right = part(plan, layout, lines, rng, cache, n)
            gain = rms(lead[sung]) / max(rms(extra_left + extra_right), 1e-9) * 10 ** (gain_db / 20)
            left, right = left + extra_left * gain, right + extra_right * gain
    return dict(left=left + lead + breath, right=right + lead + breath, lead=lead, lines=lines, beat=layout.beat)
