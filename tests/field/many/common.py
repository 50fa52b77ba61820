"""What every piece shares: the rate, sox through pipes, and make-field.py's own
parts (its synthesised band, its tapper, its WAV writer), loaded rather than copied."""

import importlib.util
import os
import subprocess

import numpy as np

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))


def _load_make_field():
    path = os.path.join(os.path.dirname(HERE), "make-field.py")
    found = importlib.util.spec_from_file_location("make_field", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


make_field = _load_make_field()


def sox(sound, rate, effects, out_rate=RATE):
    """Mono float samples through sox's effects, back at out_rate."""
    args = ["sox", "-R", "-D", "-V1", "-t", "f32", "-r", str(rate), "-c", "1", "-", "-t", "f32", "-"]
    args += [str(e) for e in effects] + ["rate", "-v", str(out_rate)]
    done = subprocess.run(args, input=np.asarray(sound, dtype="<f4").tobytes(), stdout=subprocess.PIPE, check=True)
    return np.frombuffer(done.stdout, dtype="<f4").astype(np.float64)


def read_audio(path, channels=1):
    """Any file sox reads, as float samples at RATE (channels x n when stereo)."""
    done = subprocess.run(["sox", "-R", "-D", "-V1", path, "-t", "f32", "-c", str(channels), "-r", str(RATE), "-"],
                          stdout=subprocess.PIPE, check=True)
    data = np.frombuffer(done.stdout, dtype="<f4").astype(np.float64)
    return data if channels == 1 else data.reshape(-1, channels).T


def trim(sound, start_db=-30.0, end_db=-40.0):
    """The sound from its first 5 ms frame within start_db of its loudest frame
    to its last within end_db, beginning with a 2 ms rise: nothing is heard of it
    before the sample it starts on."""
    frame = int(0.005 * RATE)
    frames = len(sound) // frame
    if not frames:
        return sound[:0]
    levels = np.sqrt(np.mean(sound[:frames * frame].reshape(frames, frame) ** 2, axis=1))
    top = levels.max()
    if top <= 0:
        return sound[:0]
    first = int(np.argmax(levels > top * 10 ** (start_db / 20)))
    last = frames - 1 - int(np.argmax(levels[::-1] > top * 10 ** (end_db / 20)))
    cut = sound[first * frame:(last + 1) * frame].copy()
    rise = min(len(cut), int(0.002 * RATE))
    cut[:rise] *= np.linspace(0.0, 1.0, rise)
    return cut


def add(track, at_s, sound, gain=1.0):
    """Mixes sound into track from at_s seconds on (clipped at both ends)."""
    start = int(round(at_s * RATE))
    begin = max(0, -start)
    end = min(len(track), start + len(sound))
    if start + begin < end:
        track[start + begin:end] += gain * sound[begin:end - start]


def note_hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)
