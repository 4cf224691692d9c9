#!/usr/bin/env python3
"""The two short music pieces of the menus, synthesised and encoded as Ogg
Vorbis (oggenc, from Debian's vorbis-tools; it makes data only and nothing
of the game links it):

  sfx/tazzle_dreams.ogg  the main menu's slow dream: a music-box melody over
                         soft pads, F major, 16 s, looping without a seam
  sfx/tazzle07.ogg       the piece the game fades in when it leaves the menu:
                         a light plucked walk in G major, 16 s

Mono, 22050 Hz, made from the sine partials of make_sounds.py; oggenc is given
a fixed stream serial, so the output is the same on every run.
"""
import os
import subprocess
import sys
import tempfile

from make_sounds import RATE, mix_into, normalised, note_frequency, tone, write_wav

WARM = ((1.0, 1.0), (2.0, 0.25), (3.0, 0.08))
BELL = ((1.0, 1.0), (2.0, 0.4), (3.0, 0.15), (4.2, 0.08))


def piece(beat, chords, melody, pluck_pattern, bell):
    length = int(len(chords) * 4 * beat * RATE)
    samples = [0.0] * length
    for bar, (bass, notes) in enumerate(chords):
        start = int(bar * 4 * beat * RATE)
        for name in notes[:3]:
            pad = tone(note_frequency(name), 4.6 * beat, partials=((1.0, 1.0), (2.0, 0.1)),
                       attack=0.4, decay=1.6)
            mix_into(samples, pad, start, 0.08, True)
        mix_into(samples, tone(note_frequency(bass), 4.0 * beat, partials=WARM, attack=0.02,
                               decay=0.9), start, 0.28, True)
        for step, index in enumerate(pluck_pattern):
            pluck = tone(note_frequency(notes[index]), 0.5, partials=WARM, attack=0.004,
                         decay=0.14)
            mix_into(samples, pluck, start + int(step * beat / 2 * RATE), 0.12, True)
    for at, name, beats in melody:
        note = tone(note_frequency(name), beats * beat + 0.6, partials=BELL if bell else WARM,
                    attack=0.003, decay=0.5 if bell else 0.25)
        mix_into(samples, note, int(at * beat * RATE), 0.30, True)
    return normalised(samples, 0.6)


def dreams():
    chords = [("F2", ["F3", "A3", "C4", "F4"]), ("D2", ["D3", "F3", "A3", "D4"]),
              ("A#1", ["A#2", "D3", "F3", "A#3"]), ("C2", ["C3", "E3", "G3", "C4"])]
    tune = ["C5", "A4", "F4", "A4", "D5", "C5", "A4", "F4",
            "D5", "A#4", "F4", "D5", "E5", "C5", "G4", "E4"]
    melody = [(i * 1.0, name, 1.0) for i, name in enumerate(tune)]
    return piece(1.0, chords, melody, [0, 2, 1, 3, 2, 1, 3, 2], True)


def game_walk():
    chords = [("G2", ["G3", "B3", "D4", "G4"]), ("E2", ["E3", "G3", "B3", "E4"]),
              ("C2", ["C3", "E3", "G3", "C4"]), ("D2", ["D3", "F#3", "A3", "D4"])] * 2
    tune = ["B4", "D5", "G5", "D5", "B4", "G4", "A4", "B4"]
    melody = [(i * 2.0, name, 1.5) for i, name in enumerate(tune * 2)]
    return piece(0.5, chords, melody, [0, 1, 2, 3, 2, 1, 2, 1], False)


def encode(samples, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "piece.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "--quiet", "--serial", "1", "-q", "3", "-o", path, wav],
                       check=True)


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "game")
    sfx = os.path.join(game, "data", "sfx")
    encode(dreams(), os.path.join(sfx, "tazzle_dreams.ogg"))
    encode(game_walk(), os.path.join(sfx, "tazzle07.ogg"))


if __name__ == "__main__":
    main()
