#!/usr/bin/env python3
"""Writes the interface's placeholder assets: the seven language flags under content/ui/flags/,
the padlock of the locked levels under content/ui/padlock.png, the button click under
content/audio/click.wav and the refusal of a locked button under content/audio/locked.wav.

The pictures are small drawn RGBA PNGs (flags 48 x 32, padlock 64 x 64 on a transparent ground)
and the sounds synthesised (mono, 22,050 Hz, 16-bit PCM), so the menus have something to show
and play until real art exists. The output is deterministic: running the script again gives
byte-identical files.
"""

import math
import os
import struct
import wave
import zlib

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
W, H = 48, 32

RED = (200, 16, 46)
WHITE = (255, 255, 255)
BLUE = (0, 36, 125)
GOLD = (255, 206, 0)
BLACK = (0, 0, 0)
GREEN = (0, 146, 70)
FR_BLUE = (0, 85, 164)
BR_GREEN = (0, 151, 57)
BR_YELLOW = (254, 221, 0)
BR_BLUE = (1, 33, 105)


def english(x, y):
    # A blue field with the white and red crosses, straight and diagonal.
    cx, cy = x - W / 2 + 0.5, y - H / 2 + 0.5
    if abs(cx) < 2.5 or abs(cy) < 2.5:
        return RED
    if abs(cx) < 5 or abs(cy) < 5:
        return WHITE
    d1 = abs(cx * H - cy * W) / math.hypot(W, H)
    d2 = abs(cx * H + cy * W) / math.hypot(W, H)
    if min(d1, d2) < 1.2:
        return RED
    if min(d1, d2) < 3:
        return WHITE
    return BLUE


def chinese(x, y):
    big = math.hypot(x - 8, y - 8) < 4.5
    small = any(math.hypot(x - sx, y - sy) < 1.5 for sx, sy in ((16, 3), (19, 6), (19, 10), (16, 13)))
    return GOLD if big or small else RED


def japanese(x, y):
    return RED if math.hypot(x - W / 2 + 0.5, y - H / 2 + 0.5) < 9.5 else WHITE


def french(x, y):
    return (FR_BLUE, WHITE, RED)[x * 3 // W]


def german(x, y):
    return (BLACK, RED, GOLD)[y * 3 // H]


def italian(x, y):
    return (GREEN, WHITE, RED)[x * 3 // W]


def brazilian(x, y):
    cx, cy = x - W / 2 + 0.5, y - H / 2 + 0.5
    if math.hypot(cx, cy) < 7:
        return BR_BLUE
    if abs(cx) / (W / 2 - 4) + abs(cy) / (H / 2 - 3) < 1:
        return BR_YELLOW
    return BR_GREEN


FLAGS = {"en": english, "ch": chinese, "jb": japanese, "Fr": french, "Ger": german, "Itl": italian,
         "Br": brazilian}


PAD = 64
SHACKLE = (196, 200, 210, 255)
SHACKLE_EDGE = (90, 94, 104, 255)
BRASS = (214, 168, 58, 255)
BRASS_EDGE = (120, 86, 20, 255)
KEYHOLE = (34, 24, 10, 255)
CLEAR = (0, 0, 0, 0)


def padlock(x, y):
    # A shackle arching over a brass body with a keyhole, seen from the front.
    cx = x - PAD / 2 + 0.5
    body_top, body_bottom, half_width = 28, 60, 22
    if body_top <= y < body_bottom and abs(cx) < half_width:
        corner_x, corner_y = abs(cx) - (half_width - 5), max(body_top + 5 - y, y - (body_bottom - 6), 0)
        if corner_x > 0 and corner_y > 0 and math.hypot(corner_x, corner_y) > 5:
            return CLEAR
        edge = abs(cx) > half_width - 3 or y < body_top + 3 or y >= body_bottom - 3
        hole = math.hypot(cx, y - 40) < 4.5 or (abs(cx) < 2 and 40 <= y < 51)
        return KEYHOLE if hole else BRASS_EDGE if edge else BRASS
    r = math.hypot(cx, y - 26)
    if (y <= 26 and 10 <= r < 17) or (26 < y < body_top and 10 <= abs(cx) < 17):
        return SHACKLE_EDGE if r < 11.5 or r >= 15.5 or abs(cx) < 11.5 and y > 26 else SHACKLE
    return CLEAR


def png(pixel, width=W, height=H):
    """A PNG of width x height from pixel(x, y), which gives RGB (opaque) or RGBA."""
    def rgba(x, y):
        p = tuple(pixel(x, y))
        return bytes(p if len(p) == 4 else p + (255,))

    rows = b"".join(b"\x00" + b"".join(rgba(x, y) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def click(path):
    rate = 22050
    samples = []
    for i in range(int(rate * 0.04)):
        t = i / rate
        samples.append(int(32767 * 0.6 * math.exp(-t / 0.006) * math.sin(2 * math.pi * 2200 * t)))
    write_wave(path, rate, samples)


def locked(path):
    # Two dull knocks, low and short: the button refuses.
    rate = 22050
    samples = []
    for i in range(int(rate * 0.18)):
        t = i / rate
        knock = sum(math.exp(-(t - start) / 0.02) * math.sin(2 * math.pi * 180 * (t - start))
                    for start in (0.0, 0.09) if t >= start)
        samples.append(int(32767 * 0.5 * max(-1.0, min(1.0, knock))))
    write_wave(path, rate, samples)


def write_wave(path, rate, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    flags = os.path.join(CONTENT, "ui", "flags")
    os.makedirs(flags, exist_ok=True)
    for name, pixel in FLAGS.items():
        with open(os.path.join(flags, name + ".png"), "wb") as f:
            f.write(png(pixel))
    with open(os.path.join(CONTENT, "ui", "padlock.png"), "wb") as f:
        f.write(png(padlock, PAD, PAD))
    click(os.path.join(CONTENT, "audio", "click.wav"))
    locked(os.path.join(CONTENT, "audio", "locked.wav"))


if __name__ == "__main__":
    main()
