"""The song's file in one of several formats, and how much later a sound plays
from that file, as GStreamer decodes it, than where it was put (measured with a
click through the same encoder, never assumed)."""

import os
import subprocess
import tempfile
import wave

import numpy as np

from .common import RATE, make_field

EXTENSIONS = {"mp3": "mp3", "mp3-id3": "mp3", "ogg": "ogg", "flac": "flac"}


def _gst(wav, out, *encoder):
    subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={wav}", "!", "wavparse", "!", "audioconvert", "!",
                    *encoder, "!", "filesink", f"location={out}"], check=True)


def encode(fmt, wav, out, title="field"):
    if fmt == "mp3":  # GStreamer's lame, constant rate, a Xing header, no tag
        make_field.encode(wav, out)
    elif fmt == "mp3-id3":  # the lame program, variable rate, an ID3v2 tag with a picture-sized pad
        subprocess.run(["lame", "--quiet", "-V", "4", "--add-id3v2", "--pad-id3v2-size", "24000", "--tt", title,
                        "--ta", "field", "--tl", "many makes", wav, out], check=True)
    elif fmt == "ogg":  # oggenc, with a fixed stream serial (GStreamer's oggmux draws one)
        subprocess.run(["oggenc", "--quiet", "-q", "4", "-s", "1", "-o", out, wav], check=True)
    elif fmt == "flac":
        _gst(wav, out, "flacenc")
    else:
        raise ValueError(fmt)


def decode(path, wav):
    make_field.decode(path, wav)


def decoded_mono(path):
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "back.wav")
        decode(path, wav)
        with wave.open(wav) as w:
            frames = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).reshape(-1, 2)
    return frames.astype(np.float64).mean(axis=1) / 32768


def delay_ms(fmt):
    """Where a click at 1 s comes out of the decoded file, minus 1 s."""
    n = 3 * RATE
    click = np.zeros(n)
    click[RATE:RATE + 20] = np.hanning(20)
    with tempfile.TemporaryDirectory() as work:
        wav, out = os.path.join(work, "click.wav"), os.path.join(work, "click." + EXTENSIONS[fmt])
        make_field.write_wav(wav, click, click)
        encode(fmt, wav, out)
        back = decoded_mono(out)
    return (int(np.argmax(np.abs(back))) - RATE - 10) * 1000.0 / RATE
