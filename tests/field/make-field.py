#!/usr/bin/python3
"""Makes the field set: song-like mixes whose every line and word start is known.

    make-field.py OUT_DIR SONG...      (SONG: a name from SONGS below, or "all")

For each song, in OUT_DIR:
  NAME.mp3         stereo 44.1 kHz, encoded as samples/make-demo.sh does (lame
                   through GStreamer, with a Xing header)
  NAME.json        the truth: every line's and word's start in ms, in the
                   timeline GStreamer decodes the MP3 to (the encoder's delay
                   measured, not assumed), the lyric text, the beat, and the
                   tap passes of the human tapper model below
  NAME.txt         the lyric text, one line per sung line

Words are spoken by espeak-ng one at a time, so each word's start is where its
first sound (its consonant) begins. The band is made with numpy: kick, snare,
hi-hats on sixteenths, a bass line, chord pads held through each bar and
plucked chords panned left and right, the voice in the centre at a level of
its own against them. Everything is seeded: the same run gives the same files.
An existing NAME.json newer than this script is kept (the songs are cached).
"""

import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
ESPEAK_RATE = 22050
BITRATE = 128

ENGLISH_WORDS = (
    "light river morning dream heart open sky over under burning slowly "
    "night city stars falling calling waiting every little road home away "
    "shadow window silver golden summer winter hold on let go tonight "
    "running into fire water rain again forever never alone together "
    "hands eyes voice singing dancing turning echo wild free bright").split()
SOFT_ENGLISH = "moon night where from think never my way fly now more feel".split()
RAP_WORDS = ("check step flow beat street move drop rhyme fast block rock talk "
             "walk clock spin quick top back stack track kick").split()
MANDARIN = list("我你他的心爱月光风雨天长夜梦想走飞远方花开时间城市星空回家等待"
                "歌唱今晚永远一起温柔海岸灯火路上春秋冬夏自由明白思念")
SOFT_MANDARIN = list("慢那我问闪睡")

# name: language, tempo, voice level against the band (dB), lines, what the
# song is made of. "gap" is the rest between lines in beats (0: back to back).
SONGS = {
    "ballad-en":   dict(lang="en", bpm=78, voice_db=6, lines=22, gap=(1, 3), intro=10, pad=1.0,
                        hats=0.4, plucks=0.6, drums=0.7, seed=11),
    "pop-en":      dict(lang="en", bpm=112, voice_db=0, lines=30, gap=(0, 2), intro=10, pad=0.8,
                        hats=1.0, plucks=1.0, drums=1.0, seed=12),
    "rap-en":      dict(lang="en", bpm=92, voice_db=-2, lines=28, gap=(0, 1), intro=8, pad=0.5,
                        hats=1.6, plucks=0.4, drums=1.2, rap=True, seed=13),
    "under-en":    dict(lang="en", bpm=100, voice_db=-6, lines=24, gap=(0, 2), intro=10, pad=1.0,
                        hats=1.0, plucks=1.0, drums=1.0, seed=14),
    "ballad-cmn":  dict(lang="cmn", bpm=72, voice_db=4, lines=22, gap=(1, 3), intro=10, pad=1.0,
                        hats=0.4, plucks=0.8, drums=0.7, seed=15),
    "pop-cmn":     dict(lang="cmn", bpm=118, voice_db=-3, lines=30, gap=(0, 1), intro=10, pad=0.8,
                        hats=1.2, plucks=1.0, drums=1.0, seed=16),
    # Held out: never looked at while tuning; reported apart.
    "holdout-en":  dict(lang="en", bpm=104, voice_db=-4, lines=26, gap=(0, 2), intro=10, pad=0.9,
                        hats=1.2, plucks=0.9, drums=1.0, seed=21),
    "holdout-cmn": dict(lang="cmn", bpm=96, voice_db=2, lines=26, gap=(0, 2), intro=10, pad=1.0,
                        hats=1.0, plucks=1.0, drums=1.0, seed=22),
    # Five minutes, for the analysis' time.
    "long-en":     dict(lang="en", bpm=100, voice_db=0, lines=80, gap=(1, 2), intro=10, pad=1.0,
                        hats=1.0, plucks=1.0, drums=1.0, seed=31, length=300),
    # Four minutes, for the library check's pace (bench/check-library.py).
    "check-4min":  dict(lang="en", bpm=100, voice_db=0, lines=60, gap=(1, 2), intro=10, pad=1.0,
                        hats=1.0, plucks=1.0, drums=1.0, seed=32, length=240),
    # One small song per way the mix can hide a line's start (tests).
    "t-busy-hats": dict(lang="en", bpm=96, voice_db=-3, lines=5, gap=(0, 1), intro=3, pad=0.3,
                        hats=3.0, plucks=0.0, drums=1.0, rap=True, seed=41),
    "t-back-to-back": dict(lang="en", bpm=110, voice_db=0, lines=5, gap=(0, 0), intro=3, pad=0.8,
                           hats=0.8, plucks=0.8, drums=0.8, seed=42),
    "t-soft-start": dict(lang="en", bpm=90, voice_db=0, lines=5, gap=(1, 2), intro=3, pad=1.0,
                         hats=0.6, plucks=0.8, drums=0.8, soft=True, seed=43),
    "t-under":     dict(lang="en", bpm=100, voice_db=-6, lines=5, gap=(1, 2), intro=3, pad=1.0,
                        hats=1.0, plucks=1.0, drums=1.0, seed=44),
    "t-mandarin":  dict(lang="cmn", bpm=100, voice_db=-2, lines=5, gap=(0, 1), intro=3, pad=1.0,
                        hats=1.0, plucks=1.0, drums=1.0, soft=True, seed=45),
    # Enough lines for a fit to be sure of, yet short: the library check's song.
    "t-library":   dict(lang="en", bpm=108, voice_db=0, lines=18, gap=(0, 1), intro=4, pad=0.8,
                        hats=0.8, plucks=0.8, drums=0.9, seed=46),
}
BENCH_SONGS = ["ballad-en", "pop-en", "rap-en", "under-en", "ballad-cmn", "pop-cmn",
               "holdout-en", "holdout-cmn"]


# ---------------------------------------------------------------- the lyric

def make_lyric(plan, rng):
    lines = []
    for i in range(plan["lines"]):
        if plan["lang"] == "cmn":
            words = list(rng.choice(MANDARIN, size=int(rng.integers(5, 9))))
            if plan.get("soft") or rng.random() < 0.2:
                words[0] = str(rng.choice(SOFT_MANDARIN))
        else:
            pool = RAP_WORDS + ENGLISH_WORDS if plan.get("rap") else ENGLISH_WORDS
            words = list(rng.choice(pool, size=int(rng.integers(4, 8 if not plan.get("rap") else 10))))
            if plan.get("soft") or rng.random() < 0.25:
                words[0] = str(rng.choice(SOFT_ENGLISH))
        lines.append(words)
    return lines


# ---------------------------------------------------------------- the voice

def speak(word, lang, speed, pitch, cache):
    """One word at RATE, its leading and trailing silence cut."""
    key = os.path.join(cache, f"{lang}-{speed}-{pitch}-{word}.npy")
    if os.path.exists(key):
        return np.load(key)
    with tempfile.NamedTemporaryFile(suffix=".wav") as raw:
        voice = "cmn" if lang == "cmn" else "en-us"
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-a", "120",
                        "-w", raw.name, word], check=True)
        with wave.open(raw.name) as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(np.float64) / 32768
    loud = np.nonzero(np.abs(data) > 0.005)[0]
    data = data[loud[0]:loud[-1] + 1] if len(loud) else data[:0]
    t = np.arange(int(len(data) * RATE / ESPEAK_RATE)) * ESPEAK_RATE / RATE
    sound = np.interp(t, np.arange(len(data)), data)
    np.save(key, sound)
    return sound


def place_voice(plan, lyric, beat, rng, cache, length):
    """The voice track and each line's words with their start and end in s."""
    voice = np.zeros(int(length * RATE))
    sixteenth = beat / 4
    at = plan["intro"]
    timed = []
    speed = 230 if plan.get("rap") else 165
    for words in lyric:
        pitch = int(rng.integers(35, 65))
        line_gain = 10 ** (rng.uniform(-2, 2) / 20)
        # A line begins on a sixteenth, most often on a beat.
        grid = beat if rng.random() < 0.6 else sixteenth * 2
        at = np.ceil(at / grid - 1e-9) * grid
        placed = []
        t = at
        for word in words:
            sound = speak(word, plan["lang"], speed, pitch, cache) * line_gain
            start = int(round(t * RATE))
            if start + len(sound) >= len(voice):
                break
            voice[start:start + len(sound)] += sound
            placed.append(dict(text=word, start=t, end=t + len(sound) / RATE))
            t += len(sound) / RATE + rng.uniform(0.0, 0.05 if plan.get("rap") else 0.12)
        if not placed:
            break
        timed.append(placed)
        rest = rng.integers(plan["gap"][0], plan["gap"][1] + 1)
        at = placed[-1]["end"] + (rest * beat if rest else rng.uniform(0.0, 0.04))
        if at > length - 4:
            break
    return voice, timed


# ---------------------------------------------------------------- the band

def note_hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def envelope(n, attack, decay):
    t = np.arange(n) / RATE
    return np.minimum(1.0, t / max(attack, 1e-4)) * np.exp(-t / decay)


def add(track, at, sound, gain=1.0):
    start = int(round(at * RATE))
    end = min(len(track), start + len(sound))
    if start < end:
        track[start:end] += gain * sound[:end - start]


def pad_sounds(chord, length):
    """A bar of a bright pad (sawtooth-like) on the chord, left and right."""
    m = int(length * RATE)
    t = np.arange(m) / RATE
    shape = np.minimum(1, t / 0.3) * np.minimum(1, (length - t) / 0.1)
    sides = []
    for detune in (0.997, 1.003):
        tone = sum(np.sin(2 * np.pi * note_hz(c + 12) * detune * k * t) / k for c in chord for k in range(1, 13))
        sides.append(tone * shape)
    return sides


def pluck_sound(chord):
    """A plucked chord: bright at first, its high harmonics dying first."""
    m = int(0.6 * RATE)
    t = np.arange(m) / RATE
    tone = sum(np.sin(2 * np.pi * note_hz(c + 12) * k * t) * np.exp(-t * k * 2) / k
               for c in chord for k in range(1, 11))
    return tone * envelope(m, 0.002, 0.25)


def band(plan, beat, length, rng):
    """Left and right of the accompaniment."""
    n = int(length * RATE)
    left, right, centre = np.zeros(n), np.zeros(n), np.zeros(n)
    key = int(rng.integers(45, 52))
    progression = [[0, 4, 7], [7, 11, 14], [9, 12, 16], [5, 9, 12]]  # I V vi IV
    bar = 4 * beat
    noise = rng.standard_normal(int(0.4 * RATE))
    kick_t = np.arange(int(0.25 * RATE)) / RATE
    kick = np.sin(2 * np.pi * (50 * kick_t + 70 * 0.04 * (1 - np.exp(-kick_t / 0.04)))) * np.exp(-kick_t / 0.12)
    snare = (0.6 * noise[:int(0.2 * RATE)] + 0.5 * np.sin(2 * np.pi * 190 * kick_t[:int(0.2 * RATE)])) \
        * envelope(int(0.2 * RATE), 0.001, 0.06)
    # Hi-hats: noise tilted towards the treble, bright down to a couple of kHz.
    bright = noise[1:] - 0.6 * noise[:-1]
    hat = bright[:int(0.06 * RATE)] * envelope(int(0.06 * RATE), 0.0005, 0.015)
    open_hat = bright[:int(0.25 * RATE)] * envelope(int(0.25 * RATE), 0.0005, 0.08) * 0.6
    bars = int(length / bar) + 1
    pads, plucks = {}, {}
    for b in range(bars):
        t0 = b * bar
        chord = tuple(key + c for c in progression[b % 4])
        if chord not in pads:
            pads[chord] = pad_sounds(chord, bar)
            plucks[chord] = pluck_sound(chord)
        if t0 >= plan["intro"] - 2 * bar or b % 2 == 0:
            for q in range(4):
                at = t0 + q * beat
                if q in (0, 2) or rng.random() < 0.15:
                    add(centre, at, kick, 0.9 * plan["drums"])
                if q in (1, 3):
                    add(centre, at, snare, 0.6 * plan["drums"])
                for s in range(4):
                    accent = 1.0 if s == 0 else (0.7 if s == 2 else 0.5)
                    h = (open_hat if s == 2 and q % 2 == 1 else hat) * 0.6 * plan["hats"] * accent
                    add(left, at + s * beat / 4, h, 0.5)
                    add(right, at + s * beat / 4, h, 1.0)
        # The bass: the chord's root an octave down, on eighths.
        for e in range(8):
            f = note_hz(chord[0] - 12)
            m = int(beat / 2 * RATE)
            t = np.arange(m) / RATE
            tone = sum(np.sin(2 * np.pi * f * k * t) / k for k in (1, 2, 3))
            add(centre, t0 + e * beat / 2, tone * envelope(m, 0.005, 0.25), 0.25)
        # Pads, held through the bar, wide: a little detuned left and right.
        pad_left, pad_right = pads[chord]
        add(left, t0, pad_left, 0.05 * plan["pad"])
        add(right, t0, pad_right, 0.05 * plan["pad"])
        add(centre, t0, pad_left + pad_right, 0.01 * plan["pad"])
        # Plucked chords on the off-beats, alternately left and right.
        for q in range(4):
            side_gain = (0.9, 0.2) if q % 2 == 0 else (0.2, 0.9)
            pluck = plucks[chord] * 0.12 * plan["plucks"]
            add(left, t0 + q * beat + beat / 2, pluck, side_gain[0])
            add(right, t0 + q * beat + beat / 2, pluck, side_gain[1])
    fade = np.minimum(1.0, (length - np.arange(n) / RATE) / 2.0)
    return (left + centre) * fade, (right + centre) * fade


# ---------------------------------------------------------------- the taps

def tap_pass(starts, beat, rng):
    """Lines tapped as people tap: mostly late, some early, a few a beat off."""
    taps = []
    for start in starts:
        kind = rng.random()
        if kind < 0.70:
            lag = rng.uniform(150, 300)
        elif kind < 0.84:
            lag = rng.uniform(80, 450)
        elif kind < 0.93:
            lag = -rng.uniform(50, 100)
        else:
            lag = rng.uniform(150, 300) + (beat * 1000 if rng.random() < 0.6 else -beat * 1000)
        taps.append(max(0, int(round(start + lag))))
    return taps


# ---------------------------------------------------------------- encoding

def write_wav(path, left, right):
    peak = max(np.max(np.abs(left)), np.max(np.abs(right)), 1e-9)
    scale = 0.89 / peak
    frames = np.empty(2 * len(left), dtype=np.int16)
    frames[0::2] = np.round(left * scale * 32767)
    frames[1::2] = np.round(right * scale * 32767)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())


def encode(wav, mp3):
    subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={wav}", "!", "wavparse", "!",
                    "audioconvert", "!", "lamemp3enc", "target=bitrate", f"bitrate={BITRATE}", "cbr=true",
                    "!", "xingmux", "!", "filesink", f"location={mp3}"], check=True)


def decode(mp3, wav):
    subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={mp3}", "!", "decodebin", "!",
                    "audioconvert", "!", "audio/x-raw,format=S16LE,channels=2", "!", "wavenc", "!",
                    "filesink", f"location={wav}"], check=True)


def encoder_delay_ms(work):
    """How much later a sound plays from the MP3 than in what was encoded."""
    n = 3 * RATE
    click = np.zeros(n)
    click[RATE:RATE + 20] = np.hanning(20)
    wav, mp3, back = (os.path.join(work, f) for f in ("click.wav", "click.mp3", "back.wav"))
    write_wav(wav, click, click)
    encode(wav, mp3)
    decode(mp3, back)
    with wave.open(back) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16)[0::2].astype(float)
    return (int(np.argmax(np.abs(data))) - RATE - 10) * 1000.0 / RATE


# ---------------------------------------------------------------- a song

def make_song(name, out, cache, delay_ms):
    plan = SONGS[name]
    rng = np.random.default_rng(plan["seed"])
    beat = 60.0 / plan["bpm"]
    length = plan.get("length") or plan["intro"] + plan["lines"] * 4 * beat * 2.2 + 6
    lyric = make_lyric(plan, rng)
    voice, timed = place_voice(plan, lyric, beat, rng, cache, length)
    end = timed[-1][-1]["end"] + 4 if not plan.get("length") else length
    voice = voice[:int(end * RATE)]
    left, right = band(plan, beat, end, rng)
    sung = np.abs(voice) > 0
    band_rms = np.sqrt(np.mean(((left + right) / 2)[sung] ** 2))
    voice_rms = np.sqrt(np.mean(voice[sung] ** 2))
    voice *= band_rms / voice_rms * 10 ** (plan["voice_db"] / 20)
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "song.wav")
        write_wav(wav, left + voice, right + voice)
        encode(wav, os.path.join(out, name + ".mp3"))

    def ms(seconds):
        return int(round(seconds * 1000 + delay_ms))

    lines = [dict(start_ms=ms(words[0]["start"]),
                  text=("" if plan["lang"] == "cmn" else " ").join(w["text"] for w in words),
                  words=[dict(text=w["text"], start_ms=ms(w["start"]), end_ms=ms(w["end"])) for w in words])
             for words in timed]
    starts = [line["start_ms"] for line in lines]
    truth = dict(song=name, language=plan["lang"], beat_ms=round(beat * 1000, 1),
                 voice_db=plan["voice_db"], encoder_delay_ms=round(delay_ms, 2), lines=lines,
                 tap_passes=[tap_pass(starts, beat, np.random.default_rng(plan["seed"] * 100 + p))
                             for p in range(2)])
    with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)
    with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as f:
        f.write("".join(line["text"] + "\n" for line in lines))


def up_to_date(out, name):
    made = os.path.join(out, name + ".json")
    return os.path.exists(made) and os.path.exists(os.path.join(out, name + ".mp3")) \
        and os.path.getmtime(made) >= os.path.getmtime(__file__)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out = argv[1]
    names = BENCH_SONGS + ["long-en"] if argv[2:] == ["all"] else argv[2:]
    for name in names:
        if name not in SONGS:
            sys.exit(f"make-field: no song {name}")
    os.makedirs(out, exist_ok=True)
    cache = os.path.join(out, "words")
    os.makedirs(cache, exist_ok=True)
    todo = [n for n in names if not up_to_date(out, n)]
    if not todo:
        return
    with tempfile.TemporaryDirectory() as work:
        delay = encoder_delay_ms(work)
    for name in todo:
        print(f"make-field: {name}", file=sys.stderr)
        make_song(name, out, cache, delay)


if __name__ == "__main__":
    main(sys.argv)
