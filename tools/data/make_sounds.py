#!/usr/bin/env python3
"""Synthesises the game's original sounds and writes them under game/data/.

    python3 tools/data/make_sounds.py [game_dir]

Every file is mono, 22050 Hz, 16-bit PCM WAV, made only from sine partials
and envelopes, so the output is the same on every run:

  sfx/menu_click.wav   a short, soft click for menu buttons
  sfx/blip.wav         a short rising blip for animation frames
  music/loop_calm.wav  a four-second loop (C, A minor, F, G at 120 beats per
                       minute) whose note tails wrap around its end, so that it
                       repeats without a seam
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def note_frequency(name):
    """The equal-tempered frequency of a note name such as "A4" or "F#3"."""
    semitones = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    offset = semitones[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        offset += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((offset + 12 * (octave - 4)) / 12.0)


def tone(frequency, seconds, partials=((1.0, 1.0),), attack=0.005, decay=0.2, sweep_to=None):
    """One note: summed sine partials (multiple, weight) under a quick linear
    attack and an exponential decay of time constant `decay`; with `sweep_to`
    the pitch glides there over the note."""
    count = int(seconds * RATE)
    samples = []
    phase = [0.0] * len(partials)
    for i in range(count):
        t = i / RATE
        f = frequency
        if sweep_to is not None:
            f = frequency * (sweep_to / frequency) ** (t / seconds)
        envelope = min(1.0, t / attack) * math.exp(-t / decay)
        # A short fade at the very end keeps the last sample at zero.
        envelope *= min(1.0, (count - i) / (0.004 * RATE))
        value = 0.0
        for k, (multiple, weight) in enumerate(partials):
            phase[k] += 2.0 * math.pi * f * multiple / RATE
            value += weight * math.sin(phase[k])
        samples.append(value * envelope)
    return samples


def mix_into(target, samples, start, gain, wrap):
    """Adds `samples` at `start`; with `wrap` what passes the end goes on from
    the beginning (for loops)."""
    for i, value in enumerate(samples):
        index = start + i
        if index >= len(target):
            if not wrap:
                break
            index %= len(target)
        target[index] += value * gain


def normalised(samples, peak):
    highest = max(abs(v) for v in samples) or 1.0
    return [v * peak / highest for v in samples]


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def menu_click():
    # A woody tick: a bright, very short partial stack over a softer body.
    body = tone(880.0, 0.07, partials=((1.0, 1.0), (2.0, 0.35), (3.0, 0.12)), attack=0.002,
                decay=0.014)
    tick = tone(2640.0, 0.07, partials=((1.0, 1.0),), attack=0.0008, decay=0.004)
    samples = [0.0] * len(body)
    mix_into(samples, body, 0, 1.0, False)
    mix_into(samples, tick, 0, 0.45, False)
    return normalised(samples, 0.7)


def blip():
    samples = tone(660.0, 0.12, partials=((1.0, 1.0), (2.0, 0.2)), attack=0.004, decay=0.05,
                   sweep_to=1320.0)
    return normalised(samples, 0.6)


def music_loop():
    beat = 0.5  # 120 beats per minute
    length = int(8 * beat * RATE)
    samples = [0.0] * length
    chords = [
        ("C3", ["C4", "E4", "G4", "C5"]),
        ("A2", ["A3", "C4", "E4", "A4"]),
        ("F2", ["F3", "A3", "C4", "F4"]),
        ("G2", ["G3", "B3", "D4", "G4"]),
    ]
    warm = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))
    for bar, (bass, notes) in enumerate(chords):
        start = int(bar * 2 * beat * RATE)
        # A soft pad under each chord, rising slowly and fading into the next.
        for name in notes[:3]:
            pad = tone(note_frequency(name), 2.4 * beat, partials=((1.0, 1.0), (2.0, 0.1)),
                       attack=0.25, decay=0.9)
            mix_into(samples, pad, start, 0.10, True)
        mix_into(samples, tone(note_frequency(bass), 2.2 * beat, partials=warm, attack=0.01,
                               decay=0.45), start, 0.32, True)
        # Plucked eighth notes walking up and down the chord.
        pattern = [0, 1, 2, 3, 2, 1, 2, 1]
        for step, index in enumerate(pattern):
            pluck = tone(note_frequency(notes[index]), 0.6, partials=warm, attack=0.004,
                         decay=0.16)
            mix_into(samples, pluck, start + int(step * beat / 2 * RATE), 0.22, True)
    return normalised(samples, 0.6)


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "game")
    data = os.path.join(game, "data")
    write_wav(os.path.join(data, "sfx", "menu_click.wav"), menu_click())
    write_wav(os.path.join(data, "sfx", "blip.wav"), blip())
    write_wav(os.path.join(data, "music", "loop_calm.wav"), music_loop())


if __name__ == "__main__":
    main()
