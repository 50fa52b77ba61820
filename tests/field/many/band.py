"""The band under the voice: rendered from recorded samples (a GM sound font
through fluidsynth, drums from a Hydrogen kit or the font's own kit) or
synthesised (make-field.py's numpy band, with a lead of its own for solos, or
every sound made by sox's synth)."""

import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ET

import mido
import numpy as np

from .common import RATE, add, make_field, note_hz, read_audio

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
DRUMKITS = "/usr/share/hydrogen/data/drumkits"
PROGRESSIONS = [[[0, 4, 7], [7, 11, 14], [9, 12, 16], [5, 9, 12]],   # I V vi IV
                [[9, 12, 16], [5, 9, 12], [0, 4, 7], [7, 11, 14]],   # vi IV I V
                [[0, 4, 7], [5, 9, 12], [7, 11, 14], [5, 9, 12]],    # I IV V IV
                [[2, 5, 9], [7, 11, 14], [0, 4, 7], [9, 12, 16]]]    # ii V I vi
COMPING = [0, 1, 4, 5, 24, 25, 27, 16]          # pianos, guitars, organ
BASSES = [32, 33, 34, 38]
SUSTAINED = [48, 49, 50, 89, 90, 52]            # strings, pads, choir aahs
SOLOISTS = [65, 66, 29, 73, 80, 81, 56, 11]     # saxes, guitar, flute, leads, trumpet, vibes


def chord_at(form, bar):
    return [form["key"] + c for c in form["progression"][bar % len(form["progression"])]]


def drum_hits(form, rng, busy):
    """(time s, piece, velocity) of a rock-pop pattern, sparse in the intro."""
    beat, hits = form["beat"], []
    for bar in range(form["bars"]):
        t0 = bar * 4 * beat
        if bar < form["intro_bars"] // 2:
            continue
        if bar in form["section_starts"]:
            hits.append((t0, "crash", 100))
        for q in range(4):
            at = t0 + q * beat
            if q in (0, 2) or rng.random() < 0.2:
                hits.append((at, "kick", 110))
            if q in (1, 3):
                hits.append((at, "snare", 105))
            for s in range(4 if busy else 2):
                step = beat / (4 if busy else 2)
                hits.append((at + s * step, "hat", 90 if s == 0 else 60))
    return hits


# ---------------------------------------------------------------- from samples

GM_DRUMS = {"kick": 36, "snare": 38, "hat": 42, "crash": 49}


def midi_parts(form, plan, rng, solo_melody):
    """(time s, channel, message) of the whole band but Hydrogen's drums."""
    beat, events = form["beat"], []
    comp, bass, sustained, soloist = (int(rng.choice(p)) for p in (COMPING, BASSES, SUSTAINED, SOLOISTS))
    for channel, program, pan, volume in ((0, comp, 40, 90), (1, bass, 64, 100), (2, sustained, 84, 75),
                                          (3, soloist, 64, 110)):
        events += [(0, channel, mido.Message("program_change", channel=channel, program=program)),
                   (0, channel, mido.Message("control_change", channel=channel, control=10, value=pan)),
                   (0, channel, mido.Message("control_change", channel=channel, control=7, value=volume))]

    def note(channel, start, length, pitch, velocity):
        events.append((start, channel, mido.Message("note_on", channel=channel, note=int(pitch), velocity=int(velocity))))
        events.append((start + length, channel, mido.Message("note_off", channel=channel, note=int(pitch))))

    stabs = [0, 1.5, 2, 3.5] if rng.random() < 0.5 else [0.5, 1.5, 2.5, 3.5]
    for bar in range(form["bars"]):
        t0, chord = bar * 4 * beat, chord_at(form, bar)
        for c in chord:
            note(2, t0, 4 * beat - 0.02, c + 12, 70 * plan["strings"])
        if bar >= form["intro_bars"] // 3:
            for q in stabs:
                for c in chord:
                    note(0, t0 + q * beat, beat * 0.45, c + 12, rng.integers(60, 95))
        for e in range(8):
            note(1, t0 + e * beat / 2, beat * 0.45, chord[0] - 12, rng.integers(80, 110))
    for start, length, pitch in solo_melody:
        note(3, start, length, pitch, rng.integers(85, 115))
    return events


def hits_as_midi(hits):
    return [ev for at, piece, velocity in hits
            for ev in ((at, 9, mido.Message("note_on", channel=9, note=GM_DRUMS[piece], velocity=velocity)),
                       (at + 0.1, 9, mido.Message("note_off", channel=9, note=GM_DRUMS[piece])))]


def write_midi(events, beat, path):
    midi = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    midi.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=int(round(beat * 1e6))))
    last = 0
    for at, _, message in sorted(events, key=lambda e: (e[0], e[2].type != "note_off")):
        tick = int(round(at / beat * 480))
        track.append(message.copy(time=tick - last))
        last = tick
    midi.save(path)


def render_midi(events, beat, length_s):
    with tempfile.TemporaryDirectory() as work:
        mid, wav = os.path.join(work, "band.mid"), os.path.join(work, "band.wav")
        write_midi(events, beat, mid)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE), "-F", wav, SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        left, right = read_audio(wav, channels=2)
    n = int(length_s * RATE)
    return np.pad(left, (0, max(0, n - len(left))))[:n], np.pad(right, (0, max(0, n - len(right))))[:n]


PIECE_NAMES = {"kick": r"kick|^bd|bass ?drum", "snare": r"snare(?!.*roll)|^sd", "hat": r"clos|^hh|hi.?hat(?!.*open)",
               "crash": r"crash|^cc"}


def drumkit(name, cache):
    """{piece: samples} of a Hydrogen kit, each piece its first layer."""
    path = os.path.join(cache, f"kit-{name}.npz")
    if os.path.exists(path):
        return dict(np.load(path))
    root = ET.parse(os.path.join(DRUMKITS, name, "drumkit.xml")).getroot()
    found = {}
    for instrument in root.iter():
        if not instrument.tag.endswith("instrument"):
            continue
        label = next((c.text or "" for c in instrument if c.tag.endswith("name")), "").lower()
        files = [f.text for f in instrument.iter() if f.tag.endswith("filename") and f.text]
        for piece, pattern in PIECE_NAMES.items():
            if piece not in found and files and re.search(pattern, label):
                found[piece] = read_audio(os.path.join(DRUMKITS, name, files[-1]))
    np.savez(path, **found)
    return found


def hydrogen_kits():
    return sorted(k for k in os.listdir(DRUMKITS) if os.path.exists(os.path.join(DRUMKITS, k, "drumkit.xml")))


def play_kit(kit, hits, n):
    left, right = np.zeros(n), np.zeros(n)
    for at, piece, velocity in hits:
        if piece in kit:
            pan = 0.7 if piece == "hat" else 1.0
            add(left, at, kit[piece], velocity / 127 * (1.0 if piece != "hat" else 0.6))
            add(right, at, kit[piece], velocity / 127 * pan)
    return left, right


def sampled_band(plan, form, rng, cache, solo_melody):
    events = midi_parts(form, plan, rng, solo_melody)
    hits = drum_hits(form, rng, plan["busy_hats"])
    if plan["drums"] == "gm":
        events += hits_as_midi(hits)
    left, right = render_midi(events, form["beat"], form["length"])
    if plan["drums"] != "gm":
        kit_left, kit_right = play_kit(drumkit(plan["drums"], cache), hits, len(left))
        scale = np.sqrt(np.mean(left ** 2) + 1e-12) / (np.sqrt(np.mean(kit_left ** 2)) + 1e-12)
        left, right = left + kit_left * scale, right + kit_right * scale
    return left, right


# ---------------------------------------------------------------- synthesised

def lead_synth(solo_melody, n):
    """A buzzy lead for the synthesised band's solos."""
    track = np.zeros(n)
    for start, length, pitch in solo_melody:
        t = np.arange(int(length * RATE)) / RATE
        tone = sum(np.sin(2 * np.pi * note_hz(pitch) * k * t) / k for k in range(1, 8))
        shape = np.minimum(1, t / 0.01) * np.exp(-t / max(length, 0.2)) * np.minimum(1, (length - t) / 0.02)
        add(track, start, tone * shape, 0.15)
    return track


def synth_band(plan, form, rng, solo_melody):
    levels = dict(intro=form["intro_bars"] * 4 * form["beat"], drums=plan["synth"]["drums"],
                  hats=plan["synth"]["hats"], pad=plan["strings"], plucks=plan["synth"]["plucks"])
    left, right = make_field.band(levels, form["beat"], form["length"], rng)
    lead = lead_synth(solo_melody, len(left))
    return left + lead, right + lead


def synth_key(seed):
    """make-field.py's band draws its key first from the generator it is given."""
    return int(np.random.default_rng(seed).integers(45, 52))


# ---------------------------------------------------------------- made by sox

def sox_synth(*effects):
    done = subprocess.run(["sox", "-R", "-D", "-V1", "-n", "-t", "f32", "-r", str(RATE), "-c", "1", "-", "synth",
                           *[str(e) for e in effects]], stdout=subprocess.PIPE, check=True)
    return np.frombuffer(done.stdout, dtype="<f4").astype(np.float64)


def sox_kit():
    return dict(kick=sox_synth(0.3, "sine", "90:40", "fade", 0, 0.3, 0.25),
                snare=sox_synth(0.2, "noise", "lowpass", 5000, "fade", 0, 0.2, 0.18) * 0.5
                + np.pad(sox_synth(0.12, "sine", 190, "fade", 0, 0.12, 0.1), (0, int(0.08 * RATE)))[:int(0.2 * RATE)],
                hat=sox_synth(0.06, "noise", "highpass", 6000, "fade", 0, 0.06, 0.05) * 0.5,
                crash=sox_synth(1.2, "noise", "highpass", 3000, "fade", 0, 1.2, 1.1) * 0.4)


def sox_band(plan, form, rng, solo_melody):
    """Drums, bass, held pads, off-beat plucks and a lead, each sound made by sox's synth."""
    beat, n = form["beat"], int(form["length"] * RATE)
    left, right = play_kit(sox_kit(), drum_hits(form, rng, plan["busy_hats"]), n)
    bar, pads, plucks, basses = 4 * beat, {}, {}, {}
    wave = str(rng.choice(["square", "sawtooth", "triangle"]))
    for b in range(form["bars"]):
        chord = tuple(chord_at(form, b))
        if chord not in pads:
            pads[chord] = sum(sox_synth(bar, wave, note_hz(c + 12), "lowpass", 1800, "fade", 0.3, bar, 0.1)
                              for c in chord) * 0.15 * plan["strings"]
            plucks[chord] = sum(sox_synth(0.8, "pluck", note_hz(c + 12)) for c in chord) * 0.25
            basses[chord] = sox_synth(beat / 2 * 0.9, "pluck", note_hz(chord[0] - 12), "fade", 0, beat / 2 * 0.9, 0.05)
        t0 = b * bar
        add(left, t0, pads[chord], 0.8)
        add(right, t0, pads[chord], 1.0)
        for q in range(4):
            add(left if q % 2 else right, t0 + q * beat + beat / 2, plucks[chord], 0.9)
            add(right if q % 2 else left, t0 + q * beat + beat / 2, plucks[chord], 0.3)
        for e in range(8):
            add(left, t0 + e * beat / 2, basses[chord], 0.6)
            add(right, t0 + e * beat / 2, basses[chord], 0.6)
    for start, length, pitch in solo_melody:
        tone = sox_synth(length, "sawtooth", note_hz(pitch), "lowpass", 3000, "fade", 0.01, length, 0.05) * 0.3
        add(left, start, tone)
        add(right, start, tone)
    return left, right
