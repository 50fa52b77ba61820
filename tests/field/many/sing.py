"""A spoken word made into a sung note: moved to the note's pitch, stretched to
its length (the vowel held), with vibrato on a long note."""

import numpy as np

from .common import RATE, sox, trim

MAX_SHIFT = 9  # semitones a word is moved at most


def vibrato(sound, rate_hz, depth_semitones, delay_s):
    """Pitch wobbling by depth at rate_hz after delay_s: the sound read through a
    delay that swings, which keeps every sample's time within a millisecond."""
    n = len(sound)
    t = np.arange(n) / RATE
    swing = depth_semitones * np.log(2) / 12 / (2 * np.pi * rate_hz)  # seconds of delay
    onset = np.clip((t - delay_s) / 0.2, 0.0, 1.0)
    read = t - swing * onset * np.sin(2 * np.pi * rate_hz * t)
    return np.interp(read * RATE, np.arange(n), sound)


def sing(word, spoken_pitch, note, length_s, vib=None, soft=None):
    """word: (samples, rate) as spoken; the note as a MIDI number; length_s the
    time the sung word fills; soft: (from gain, over s) of a rising entry.
    Returns samples at RATE that begin where its sound is first heard."""
    sound, rate = word
    shift = float(np.clip(note - spoken_pitch, -MAX_SHIFT, MAX_SHIFT))
    natural = len(sound) / rate
    tempo = float(np.clip(natural / max(length_s, 0.05), 0.25, 2.5))
    sung = sox(sound, rate, ["pitch", int(round(shift * 100)), "tempo", "-s", f"{tempo:.4f}"])
    if vib and len(sung) > 0.35 * RATE:
        sung = vibrato(sung, *vib)
    if soft:
        sung = fade_in(sung, *soft)
    return trim(sung)


def fade_in(sound, from_gain, over_s):
    """A soft entry: the sound rising from from_gain to full over over_s."""
    n = min(len(sound), int(over_s * RATE))
    gain = np.ones(len(sound))
    gain[:n] = from_gain * (1 / from_gain) ** (np.arange(n) / max(n, 1))
    return sound * gain


def breath(rng, length_s):
    """An in-breath: noise shaped towards the upper middle, swelling and dying."""
    n = int(length_s * RATE)
    noise = rng.standard_normal(n + 64)
    kernel = np.hanning(24) * np.cos(np.arange(24) * 0.9)  # a band around 6 kHz and below
    shaped = np.convolve(noise, kernel, mode="same")[:n]
    shape = np.sin(np.pi * np.arange(n) / n) ** 1.5
    return shaped * shape / (np.sqrt(np.mean(shaped ** 2)) + 1e-9)
