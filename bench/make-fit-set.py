#!/usr/bin/python3
"""Makes the fit benchmark's cases: each song of a set changed as real copies differ.

    make-fit-set.py OUT_DIR FIELD_DIR [FOREIGN_DIR]

FIELD_DIR holds tests/field/make-field.py's songs (NAME.mp3, NAME.json);
FOREIGN_DIR, when given, the songs of ../shared/field-foreign made by its
gen.py (NAME.mp3, NAME.truth.json). For each song, in OUT_DIR:
  NAME.KIND.wav   the song as another copy has it: "orig" (decoded as the
                  player decodes it), "intro+N"/"intro-N" (N s of intro added,
                  from the intro itself, or cut), "cut" (a stretch of lines cut
                  out, a chorus gone), "speed0.96"/"speed1.04" (resampled by sox:
                  faster or slower, its pitch with it)
and cases.json: per case the audio, the LRC's times (the true LRC, or a tap
pass, as timed on the original; or an LRC offset by a planted amount; or
another song's LRC), each line's true time in that audio (null: cut out), the
planted offset and speed, and whether the LRC belongs. The LRC stays as it was
timed; the song changes. Songs whose wav is there already are not made again.
"""

import json
import os
import subprocess
import sys

import numpy as np
import wave

RATE = 44100
OFFSETS_MS = [150, -150, 400, -400, 1000, -1000, 3000, -3000, 10000, -10000]
INTRO_S = [2, 6, 15, -2, -5]
SPEEDS = [0.96, 1.04]
FIELD_SONGS = ["ballad-en", "pop-en", "rap-en", "under-en", "ballad-cmn", "pop-cmn", "holdout-en", "holdout-cmn"]


def field_song(folder, name):
    with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
        truth = json.load(f)
    starts = [line["start_ms"] for line in truth["lines"]]
    return dict(name=name, mp3=os.path.join(folder, name + ".mp3"), starts=starts, taps=truth["tap_passes"][0],
                group="held out" if name.startswith("holdout-") else "tuned on")


def foreign_song(folder, name):
    with open(os.path.join(folder, name + ".truth.json"), encoding="utf-8") as f:
        truth = json.load(f)
    starts = [int(round(line["start"] * 1000)) for line in truth["lines"]]
    taps = [int(round(tap["time"] * 1000)) for tap in truth["taps"][0]]
    return dict(name=name, mp3=os.path.join(folder, name + ".mp3"), starts=starts, taps=taps, group="foreign")


def read_wav(path):
    with wave.open(path) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16)
    return data.reshape(-1, 2)


def write_wav(path, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(np.ascontiguousarray(frames, dtype=np.int16).tobytes())


def decode(mp3, wav):
    subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={mp3}", "!", "decodebin", "!", "audioconvert",
                    "!", "audioresample", "!", f"audio/x-raw,format=S16LE,channels=2,rate={RATE}", "!", "wavenc",
                    "!", "filesink", f"location={wav}"], check=True)


def intro_changed(frames, first_ms, seconds):
    """N s more intro (the intro's own sound, looped) or N s of it cut."""
    n = int(abs(seconds) * RATE)
    if seconds < 0:
        return frames[n:]
    intro = frames[:max(RATE, int((first_ms - 500) * RATE / 1000))]
    reps = int(np.ceil(n / len(intro)))
    return np.concatenate([np.tile(intro, (reps, 1))[:n], frames])


def cut_span(starts):
    """A stretch of lines from about 40 % in, some 15-25 s long, cut from its first line to the next kept one."""
    first = int(len(starts) * 0.4)
    last = first + 1
    while last < len(starts) - 2 and starts[last] - starts[first] < 15000:
        last += 1
    return first, last  # lines first..last-1 are cut


def make_audio(song, out):
    """The song's changed copies, with each line's true time in them."""
    base = os.path.join(out, song["name"])
    orig = base + ".orig.wav"
    if not os.path.exists(orig):
        decode(song["mp3"], orig)
    frames = read_wav(orig)
    starts = song["starts"]
    audio = {"orig": (orig, starts, 1.0)}
    for s in INTRO_S:
        if s < 0 and -s * 1000 > starts[0] - 500:
            continue  # the intro is shorter than that
        kind = f"intro{s:+d}"
        path = f"{base}.{kind}.wav"
        if not os.path.exists(path):
            write_wav(path, intro_changed(frames, starts[0], s))
        audio[kind] = (path, [t + s * 1000 for t in starts], 1.0)
    first, last = cut_span(starts)
    at, to = starts[first] - 300, starts[last] - 300
    path = base + ".cut.wav"
    if not os.path.exists(path):
        write_wav(path, np.concatenate([frames[:int(at * RATE / 1000)], frames[int(to * RATE / 1000):]]))
    audio["cut"] = (path, [t if i < first else (None if i < last else t - (to - at)) for i, t in enumerate(starts)],
                    1.0)
    for speed in SPEEDS:
        kind = f"speed{speed:.2f}"
        path = f"{base}.{kind}.wav"
        if not os.path.exists(path):
            subprocess.run(["sox", orig, path, "speed", str(speed)], check=True)
        audio[kind] = (path, [int(round(t / speed)) for t in starts], 1.0 / speed)
    return audio


def cases_of(song, others, out):
    audio = make_audio(song, out)
    cases = []

    def case(kind, audio_kind, lrc, truth, belongs=True, offset=0, speed=1.0):
        cases.append(dict(song=song["name"], group=song["group"], kind=kind, audio=audio[audio_kind][0], lrc=lrc,
                          truth=truth, belongs=belongs, offset=offset, speed=speed))

    starts, taps = song["starts"], song["taps"]
    for timed, lrc in (("", starts), ("tapped ", taps)):
        case(timed + "correct", "orig", lrc, starts)
        for o in OFFSETS_MS:
            shifted = [t + o for t in lrc]
            if min(shifted) < 0:
                continue
            case(timed + "offset", "orig", shifted, starts, offset=-o)
        for kind, (_, truth, speed) in audio.items():
            if kind == "orig":
                continue
            group = "intro" if kind.startswith("intro") else ("speed" if kind.startswith("speed") else "cut")
            planted = truth[0] - starts[0] if group == "intro" else 0
            case(timed + group, kind, lrc, truth, offset=planted, speed=speed)
    for other in others:
        case("wrong song", "orig", other["starts"], None, belongs=False)
    return cases


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out, field = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    sets = [[field_song(field, n) for n in FIELD_SONGS]]
    if len(argv) > 3 and os.path.isdir(argv[3]):
        names = sorted(f[:-len(".truth.json")] for f in os.listdir(argv[3]) if f.endswith(".truth.json"))
        sets.append([foreign_song(argv[3], n) for n in names])
    cases = []
    for songs in sets:
        for i, song in enumerate(songs):
            # Another song's LRC: the next two of the same set.
            others = [songs[(i + k) % len(songs)] for k in (1, 2)]
            print(f"make-fit-set: {song['name']}", file=sys.stderr)
            cases += cases_of(song, others, out)
    with open(os.path.join(out, "cases.json"), "w", encoding="utf-8") as f:
        json.dump(cases, f, indent=0)


if __name__ == "__main__":
    main(sys.argv)
