#!/usr/bin/python3
"""Pictures and sounds of the game's effects.

Writes, under game/data/:
  gfx/smoke_01.png .. smoke_05.png  soft, lumpy puffs, nearly white, so that the
                                    effects' colour factors tint them (dark grey
                                    smoke, orange flames)
  gfx/spark_01.png .. spark_05.png  short glowing streaks pointing up (a spark
                                    is turned along its flight)
  gfx/zetor.png                     a little red tractor in the sketchbook style
  sfx/star_pick.wav                 a bright two-note chime for a collected star
  sfx/hit_002.wav .. hit_007.wav    knocks of rising strength: 02 a light tap,
                                    07 a heavy thud

Sounds are mono, 22050 Hz, 16-bit PCM WAV made from sine partials, envelopes
and seeded noise; every random choice is seeded, so the output is the same on
every run. sfx/menu_click.wav is made by make_sounds.py.
"""

import math
import os
import random
import struct
import wave

import cairo
from PIL import Image, ImageFilter

from tazzle_art import (BALL, BALL_DEEP, INK, INK_SOFT, PAPER_SHADE, WHITE, new_surface,
                        out_path, rgb, save_png, smooth_closed, soft_shadow, to_image,
                        wobble_circle)

RATE = 22050

# --- pictures ----------------------------------------------------------------

PUFF = 64


def make_puff(index):
    """A soft puff: a few overlapping blobs, blurred, lighter in the middle and
    never quite opaque, so that puffs stacked over one another (the smoke of
    an explosion over its flames) still let the ones behind show through."""
    rng = random.Random(1000 + index)
    surface, ctx = new_surface(PUFF, PUFF)
    c = PUFF / 2.0
    k = PUFF / 48.0
    blobs = [(c, c, 13.0 * k)]
    for _ in range(4 + index % 3):
        a = rng.uniform(0, math.tau)
        d = rng.uniform(4.0, 8.0) * k
        blobs.append((c + d * math.cos(a), c + d * math.sin(a), rng.uniform(7.0, 10.5) * k))
    for x, y, r in blobs:
        grad = cairo.RadialGradient(x - r * 0.25, y - r * 0.3, r * 0.1, x, y, r)
        grad.add_color_stop_rgba(0.0, 1.0, 1.0, 1.0, 0.5)
        grad.add_color_stop_rgba(0.6, 0.95, 0.95, 0.96, 0.3)
        grad.add_color_stop_rgba(1.0, 0.9, 0.9, 0.92, 0.0)
        ctx.set_source(grad)
        wobble_circle(ctx, x, y, r, rng, amount=0.8 * k)
        ctx.fill()
    image = to_image(surface).filter(ImageFilter.GaussianBlur(2.2))
    save_png(image, out_path("gfx", "smoke_%02d.png" % index), matte=WHITE)


def make_spark(index):
    """A glowing streak, tapered at both ends, hot white along its core."""
    rng = random.Random(2000 + index)
    w, h = 12, 32
    surface, ctx = new_surface(w, h)
    length = rng.uniform(20.0, 28.0)
    top = (h - length) / 2.0
    cx = w / 2.0
    # The glow.
    ctx.set_source_rgba(1.0, 1.0, 1.0, 0.4)
    ctx.set_line_width(6.0)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(cx, top + 3.0)
    ctx.line_to(cx, top + length - 3.0)
    ctx.stroke()
    # The core, a thin spindle.
    ctx.set_source_rgba(1.0, 1.0, 1.0, 1.0)
    half = rng.uniform(1.5, 2.0)
    ctx.move_to(cx, top)
    ctx.curve_to(cx + half, top + length * 0.3, cx + half, top + length * 0.6, cx, top + length)
    ctx.curve_to(cx - half, top + length * 0.6, cx - half, top + length * 0.3, cx, top)
    ctx.close_path()
    ctx.fill()
    image = to_image(surface).filter(ImageFilter.GaussianBlur(0.6))
    save_png(image, out_path("gfx", "spark_%02d.png" % index), matte=WHITE)


def wheel(ctx, cx, cy, r, line):
    ctx.arc(cx, cy, r, 0, math.tau)
    ctx.set_source_rgba(*rgb(INK))
    ctx.fill()
    ctx.arc(cx, cy, r * 0.48, 0, math.tau)
    ctx.set_source_rgba(*rgb(PAPER_SHADE))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(line * 0.8)
    ctx.stroke()
    # Tread lugs.
    ctx.set_line_width(line * 0.7)
    for i in range(10):
        a = math.tau * i / 10
        ctx.move_to(cx + r * 0.82 * math.cos(a), cy + r * 0.82 * math.sin(a))
        ctx.line_to(cx + r * 1.06 * math.cos(a), cy + r * 1.06 * math.sin(a))
    ctx.set_source_rgba(*rgb(INK_SOFT))
    ctx.stroke()


def make_zetor():
    """A small red tractor facing right: bonnet, cab, exhaust, big back wheel."""
    w, h = 72, 56
    surface, ctx = new_surface(w, h)
    line = 2.0
    rng = random.Random(31)
    # Cab: a rounded box with a window.
    body = cairo.LinearGradient(0, 8, 0, 40)
    body.add_color_stop_rgba(0.0, *rgb((236, 110, 80)))
    body.add_color_stop_rgba(1.0, *rgb(BALL_DEEP))
    smooth_closed(ctx, [(12, 12), (30, 10), (33, 20), (34, 36), (12, 38), (10, 24)])
    ctx.set_source(body)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(line)
    ctx.stroke()
    smooth_closed(ctx, [(15, 15), (27, 14), (29, 24), (15, 25)])
    ctx.set_source_rgba(*rgb((190, 222, 236)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(line * 0.8)
    ctx.stroke()
    # Bonnet.
    ctx.move_to(32, 24)
    ctx.line_to(60, 25)
    ctx.curve_to(63, 25, 64, 28, 64, 31)
    ctx.line_to(64, 38)
    ctx.line_to(32, 38)
    ctx.close_path()
    bonnet = cairo.LinearGradient(0, 24, 0, 38)
    bonnet.add_color_stop_rgba(0.0, *rgb((240, 120, 88)))
    bonnet.add_color_stop_rgba(1.0, *rgb(BALL))
    ctx.set_source(bonnet)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rgb(INK))
    ctx.set_line_width(line)
    ctx.stroke()
    # Grille lines and the exhaust pipe.
    ctx.set_line_width(line * 0.6)
    for x in (56, 59):
        ctx.move_to(x, 28)
        ctx.line_to(x, 36)
    ctx.stroke()
    ctx.set_line_width(line * 1.3)
    ctx.move_to(46, 25)
    ctx.line_to(46, 12)
    ctx.stroke()
    # Wheels: a big one at the back, a small one in front.
    wheel(ctx, 20, 40, 12.5, line)
    wheel(ctx, 56, 45, 7.5, line)
    # A pencil glint on the bonnet.
    ctx.set_source_rgba(*rgb(WHITE, 0.8))
    ctx.set_line_width(line * 0.8)
    ctx.move_to(36, 27.5 + rng.uniform(-0.3, 0.3))
    ctx.line_to(52, 28)
    ctx.stroke()
    image = soft_shadow(to_image(surface), offset=(1, 2), radius=1.6, opacity=0.3)
    save_png(image, out_path("gfx", "zetor.png"))


# --- sounds ------------------------------------------------------------------


def envelope(t, attack, decay, length):
    fade_out = min(1.0, (length - t) / 0.004)
    return min(1.0, t / attack) * math.exp(-t / decay) * max(0.0, fade_out)


def partials(frequency, seconds, parts, attack, decay, glide=1.0):
    """Summed sine partials (multiple, weight, own decay factor); the pitch
    falls by the factor `glide` over the note."""
    count = int(seconds * RATE)
    phases = [0.0] * len(parts)
    out = []
    for i in range(count):
        t = i / RATE
        f = frequency * glide ** (t / seconds)
        value = 0.0
        for k, (multiple, weight, decay_factor) in enumerate(parts):
            phases[k] += math.tau * f * multiple / RATE
            value += weight * math.sin(phases[k]) * math.exp(-t / (decay * decay_factor))
        out.append(value * envelope(t, attack, 1e9, seconds))
    return out


def noise_burst(seconds, decay, seed, smoothing):
    """Seeded noise, low-passed by a one-pole filter, under a fast decay."""
    rng = random.Random(seed)
    count = int(seconds * RATE)
    out = []
    state = 0.0
    for i in range(count):
        t = i / RATE
        state += smoothing * (rng.uniform(-1.0, 1.0) - state)
        out.append(state * envelope(t, 0.0005, decay, seconds))
    return out


def mix(*layers):
    length = max(len(samples) for samples, _ in layers)
    out = [0.0] * length
    for samples, gain in layers:
        for i, v in enumerate(samples):
            out[i] += v * gain
    return out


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


def star_pick():
    # E6 then B6, bell-like partials, the second note overlapping the first.
    bell = ((1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.15, 0.35), (4.2, 0.08, 0.2))
    first = partials(1318.5, 0.45, bell, 0.002, 0.16)
    second = partials(1975.5, 0.5, bell, 0.002, 0.2)
    out = [0.0] * (int(0.07 * RATE) + len(second))
    for i, v in enumerate(first):
        out[i] += v * 0.8
    start = int(0.07 * RATE)
    for i, v in enumerate(second):
        out[start + i] += v
    return normalised(out, 0.6)


def hit(number):
    """Hit sounds 2 (lightest) to 7 (heaviest): a knock of a hollow wooden
    body, lower, longer and louder as the number rises."""
    strength = (number - 2) / 5.0
    pitch = 420.0 - 240.0 * strength
    length = 0.09 + 0.16 * strength
    body = partials(pitch, length, ((1.0, 1.0, 1.0), (1.6, 0.45, 0.6), (2.3, 0.2, 0.4)),
                    0.001, 0.025 + 0.05 * strength, glide=0.8)
    knock = noise_burst(length, 0.006 + 0.01 * strength, 700 + number, 0.35 - 0.2 * strength)
    peak = 0.35 + 0.45 * strength
    return normalised(mix((body, 1.0), (knock, 0.6 + 0.3 * strength)), peak)


def main():
    for index in range(1, 6):
        make_puff(index)
        make_spark(index)
    make_zetor()
    write_wav(out_path("sfx", "star_pick.wav"), star_pick())
    for number in range(2, 8):
        write_wav(out_path("sfx", "hit_%03d.wav" % number), hit(number))


if __name__ == "__main__":
    main()
