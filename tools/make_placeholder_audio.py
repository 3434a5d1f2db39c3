#!/usr/bin/env python3
"""Writes the placeholder sound effects under content/audio/.

Each clip is a short synthesised stand-in (mono, 22,050 Hz, 16-bit PCM) so the game has
something to play until real recordings exist. The output is deterministic: running the
script again gives byte-identical files.
"""

import math
import os
import struct
import sys
import wave

RATE = 22050
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


class Noise:
    """Small linear congruential generator, so the files do not depend on Python's random."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(t, attack, decay):
    """Linear attack then exponential decay: the shape of most impact sounds."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def laugh(t, noise):
    # Five "ha" syllables: a voiced tone with a falling pitch, gated on and off.
    syllable = 0.16
    phase = t % syllable
    voiced = syllable * 0.7
    gate = math.sin(math.pi * phase / voiced) if phase < voiced else 0.0
    pitch = 320.0 - 120.0 * t
    tone = math.sin(2 * math.pi * pitch * t) + 0.4 * math.sin(2 * math.pi * 2 * pitch * t)
    return 0.5 * gate * (tone + 0.15 * noise.next())


def step(t, noise):
    # A dull thump: low sine with a short burst of noise on top.
    return 0.8 * envelope(t, 0.003, 0.03) * (0.7 * math.sin(2 * math.pi * 90 * t) + 0.3 * noise.next())


def hit(t, noise):
    return 0.9 * envelope(t, 0.002, 0.06) * (0.5 * math.sin(2 * math.pi * 160 * t) + 0.5 * noise.next())


def shot(t, noise):
    # Sharp crack (noise, fast decay) over a lower boom (slower decay).
    crack = envelope(t, 0.001, 0.025) * noise.next()
    boom = envelope(t, 0.002, 0.12) * math.sin(2 * math.pi * (60 + 40 * math.exp(-t * 20)) * t)
    return 0.6 * crack + 0.5 * boom


def door(t, noise):
    # A creak: a buzzy tone whose pitch wobbles upward.
    pitch = 180 + 120 * t + 25 * math.sin(2 * math.pi * 7 * t)
    buzz = 2.0 * ((pitch * t) % 1.0) - 1.0
    return 0.35 * envelope(t, 0.05, 0.5) * (buzz + 0.1 * noise.next())


def growl(t, noise):
    # Low rough tone with a tremolo, swelling in and dying away.
    rough = math.sin(2 * math.pi * 70 * t + 2.0 * math.sin(2 * math.pi * 35 * t))
    tremolo = 0.6 + 0.4 * math.sin(2 * math.pi * 11 * t)
    return 0.6 * envelope(t, 0.15, 0.35) * tremolo * (rough + 0.25 * noise.next())


def dry_fire(t, noise):
    # An empty gun: the hammer's small metallic tick and the spring's softer echo a moment later,
    # high and dry, nothing like the shot's crack and boom.
    def tick(at, level):
        if t < at:
            return 0.0
        u = t - at
        ring = math.sin(2 * math.pi * 3200 * u) + 0.5 * math.sin(2 * math.pi * 5100 * u)
        return level * envelope(u, 0.0005, 0.006) * (0.7 * ring + 0.3 * noise.next())
    return tick(0.0, 0.7) + tick(0.035, 0.35)


def hurt(base, fall, rasp):
    """A pained grunt or groan: a voiced tone that swells fast and sags in pitch, with breath."""
    def voice(t, noise):
        pitch = base * (1.0 - fall * t)
        phase = 2 * math.pi * pitch * t
        tone = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase + rasp * math.sin(phase))
        return 0.45 * envelope(t, 0.02, 0.12 + 0.1 * fall) * (tone + rasp * 0.2 * noise.next())
    return voice


CLIPS = [
    ("laugh.wav", 0.8, laugh),
    ("step.wav", 0.15, step),
    ("hit.wav", 0.3, hit),
    ("shot.wav", 0.5, shot),
    ("door.wav", 0.9, door),
    ("growl.wav", 0.9, growl),
    ("dry_fire.wav", 0.1, dry_fire),
    # Hurt sounds, one picked at random per blow.
    ("hurt_1.wav", 0.35, hurt(210.0, 0.6, 0.8)),
    ("hurt_2.wav", 0.5, hurt(150.0, 0.9, 1.2)),
    ("hurt_3.wav", 0.6, hurt(120.0, 0.4, 1.6)),
]


def write_clip(path, seconds, voice, seed):
    noise = Noise(seed)
    frames = bytearray()
    for i in range(int(seconds * RATE)):
        sample = max(-1.0, min(1.0, voice(i / RATE, noise)))
        frames += struct.pack("<h", int(round(sample * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for seed, (name, seconds, voice) in enumerate(CLIPS, start=1):
        path = os.path.join(OUT_DIR, name)
        write_clip(path, seconds, voice, seed)
        print(f"{os.path.relpath(path)}: {seconds:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
