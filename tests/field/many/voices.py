"""Words from several speech engines, each cut to its sound and cached, and the
pitch each voice speaks at, so that a word can be sung on a note."""

import os
import subprocess
import tempfile
import wave

import numpy as np

from .common import trim

# engine: its voices. espeak-ng speaks English and Mandarin; flite and
# festival English only.
ENGLISH_VOICES = {
    "espeak": ["en-us", "en+f3", "en+m3", "en-gb-x-rp", "en-us+f2"],
    "flite": ["slt", "rms", "awb", "kal16"],
    "festival": ["kal_diphone", "ked_diphone", "cmu_us_slt_arctic_hts"],
}
MANDARIN_VOICES = {"espeak": ["cmn", "cmn+f3", "cmn+m3"]}


def voices_for(lang):
    table = MANDARIN_VOICES if lang == "cmn" else ENGLISH_VOICES
    return [(engine, voice) for engine, names in table.items() for voice in names]


def _read_wav(path):
    with wave.open(path) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(np.float64) / 32768
        return data, w.getframerate()


def _speak_espeak(voice, words, work):
    for i, word in enumerate(words):
        subprocess.run(["espeak-ng", "-v", voice, "-s", "150", "-a", "120", "-w", os.path.join(work, f"{i}.wav"),
                        word], check=True)


def _speak_flite(voice, words, work):
    for i, word in enumerate(words):
        subprocess.run(["flite", "-voice", voice, "-t", word, "-o", os.path.join(work, f"{i}.wav")], check=True)


def _speak_festival(voice, words, work):
    # One festival for all the words: its start costs more than a word.
    script = [f"(voice_{voice})"] + [f'(utt.save.wave (SynthText "{word}") "{os.path.join(work, f"{i}.wav")}")'
                                     for i, word in enumerate(words)]
    subprocess.run(["festival", "--batch"] + script, check=True, stdout=subprocess.DEVNULL)


SPEAKERS = {"espeak": _speak_espeak, "flite": _speak_flite, "festival": _speak_festival}


def speak_words(engine, voice, words, cache):
    """{word: (samples cut to their sound, rate)}, made once per voice and word."""
    found, todo = {}, []
    for word in sorted(set(words)):
        path = os.path.join(cache, f"{engine}-{voice}-{word}.npz")
        if os.path.exists(path):
            stored = np.load(path)
            found[word] = (stored["sound"], int(stored["rate"]))
        else:
            todo.append(word)
    if todo:
        with tempfile.TemporaryDirectory() as work:
            SPEAKERS[engine](voice, todo, work)
            for i, word in enumerate(todo):
                sound, rate = _read_wav(os.path.join(work, f"{i}.wav"))
                sound = trim(sound)
                np.savez(os.path.join(cache, f"{engine}-{voice}-{word}.npz"), sound=sound, rate=rate)
                found[word] = (sound, rate)
    # In the words' order, whatever was cached before: a song drawing from them stays the same.
    return {word: found[word] for word in sorted(found)}


def speaking_pitch(sound, rate):
    """The median fundamental of a word's voiced frames, as a MIDI note."""
    frame, hop = int(0.04 * rate), int(0.01 * rate)
    low, high = int(rate / 400), int(rate / 60)
    f0 = []
    for at in range(0, len(sound) - frame, hop):
        x = sound[at:at + frame] * np.hanning(frame)
        if np.sqrt(np.mean(x ** 2)) < 0.02:
            continue
        spectrum = np.fft.rfft(x, 2 * frame)
        ac = np.fft.irfft(np.abs(spectrum) ** 2)[:frame]
        lag = low + int(np.argmax(ac[low:high]))
        if ac[lag] > 0.45 * ac[0]:
            f0.append(rate / lag)
    if not f0:
        return None
    return 69 + 12 * np.log2(np.median(f0) / 440.0)


def voice_pitch(words):
    """The pitch a voice speaks at, over its words."""
    pitches = [p for sound, rate in words.values() if (p := speaking_pitch(sound, rate)) is not None]
    return float(np.median(pitches)) if pitches else 50.0
