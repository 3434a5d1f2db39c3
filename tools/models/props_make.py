"""Static props of the house, the graveyard and the warehouse, at their real sizes.

    blender -b --factory-startup -P tools/models/props_make.py -- OUT_DIR [name ...]

Origin on the floor at the prop's middle (the door leaf: at its hinge), front toward -Y here
(+Z in the file).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props_common as pc  # noqa: E402

X, Y, Z = 0, 1, 2


def wood(name, size, at, colour="oak", wear=0.3, grain=Z, seed=0, bevel=0.006, **kw):
    return pc.paint(pc.box(name, size, at, bevel=bevel, **kw), colour, wear, grain=grain, seed=seed)


def finish(name, parts, out):
    obj = pc.join(name, parts)
    print(name, "triangles", pc.triangles(obj))
    pc.export(os.path.join(out, name + ".glb"))


LEAF_W, LEAF_H, LEAF_T = 0.9, 2.1, 0.045


def door_leaf(out):
    """Four raised panels on each face; the hinge edge runs up the origin, the leaf lies along +X."""
    pc.reset_scene()
    cx = LEAF_W / 2
    parts = [wood("slab", (LEAF_W, LEAF_T, LEAF_H), (cx, 0, LEAF_H / 2), "walnut", grain=Z, seed=1, bevel=0.004)]
    panels = [(0.22, 1.5, 0.95), (0.68, 1.5, 0.95), (0.22, 0.5, 0.7), (0.68, 0.5, 0.7)]
    for k, (px, pz, h) in enumerate(panels):
        for side in (-1, 1):
            parts.append(wood("panel", (0.3, 0.012, h), (px, side * (LEAF_T / 2 + 0.004), pz), "walnut",
                              grain=Z, seed=10 + k, bevel=0.008, taper=None))
    for side in (-1, 1):
        parts.append(pc.paint(pc.box("plate", (0.05, 0.006, 0.18), (0.82, side * (LEAF_T / 2 + 0.003), 1.0),
                                     bevel=0.002), "brass", 0.4))
        parts.append(pc.paint(pc.cylinder("knob", 0.028, 0.05, (0.82, side * (LEAF_T / 2 + 0.03), 1.0),
                                          axis="Y", sides=10, bevel=0.01), "brass", 0.5))
    finish("door_leaf", parts, out)


def door_frame(out):
    """The casing around a 0.9 x 2.1 m leaf: hung from its left jamb, the leaf's hinge sits at
    x -0.45 of the frame, on the floor, in the middle of its depth."""
    pc.reset_scene()
    jamb, depth, trim = 0.07, 0.14, 0.02
    half = LEAF_W / 2 + jamb / 2
    parts = []
    for sx in (-1, 1):
        parts.append(wood("jamb", (jamb, depth, LEAF_H + jamb), (sx * half, 0, (LEAF_H + jamb) / 2), "oak",
                          grain=Z, seed=2 + sx))
        for sy in (-1, 1):
            parts.append(wood("casing", (0.09, trim, LEAF_H + 0.05), (sx * (half + 0.02), sy * (depth / 2 + trim / 2),
                                                                     (LEAF_H + 0.05) / 2), "oak", grain=Z, seed=4))
    parts.append(wood("head", (LEAF_W + 2 * jamb, depth, jamb), (0, 0, LEAF_H + jamb / 2), "oak", grain=X, seed=6))
    for sy in (-1, 1):
        parts.append(wood("lintel", (LEAF_W + 2 * jamb + 0.13, trim, 0.1),
                          (0, sy * (depth / 2 + trim / 2), LEAF_H + 0.1), "oak", grain=X, seed=7))
    finish("door_frame", parts, out)


def bed(out):
    pc.reset_scene()
    w, length = 1.0, 2.05
    parts = []
    for sx in (-1, 1):
        for sy, h in ((1, 1.05), (-1, 0.65)):
            parts.append(wood("post", (0.07, 0.07, h), (sx * (w / 2 - 0.035), sy * (length / 2 - 0.035), h / 2),
                              "walnut", seed=3))
            parts.append(pc.paint(pc.cylinder("finial", 0.035, 0.05, (sx * (w / 2 - 0.035),
                                                                    sy * (length / 2 - 0.035), h + 0.025),
                                              radius2=0.018, sides=8), "walnut", 0.3, mat="Wood"))
        parts.append(wood("side_rail", (0.04, length - 0.14, 0.16), (sx * (w / 2 - 0.035), 0, 0.3), "walnut",
                          grain=Y, seed=4))
    parts.append(wood("headboard", (w - 0.14, 0.035, 0.55), (0, length / 2 - 0.035, 0.7), "walnut", grain=X,
                      seed=5))
    parts.append(wood("footboard", (w - 0.14, 0.035, 0.3), (0, -(length / 2 - 0.035), 0.45), "walnut", grain=X,
                      seed=6))
    parts.append(pc.paint(pc.box("mattress", (w - 0.1, length - 0.12, 0.2), (0, 0, 0.47), bevel=0.05, segments=2),
                          "linen", 0.3, seed=7))
    parts.append(pc.paint(pc.box("blanket", (w - 0.06, 1.2, 0.05), (0, -0.35, 0.575), bevel=0.025, segments=2),
                          "paint_green", 0.4, seed=8, mat="Cloth"))
    parts.append(pc.paint(pc.box("pillow", (0.6, 0.35, 0.11), (0, length / 2 - 0.3, 0.62), bevel=0.045,
                                 segments=2), "linen", 0.4, seed=9))
    finish("bed", parts, out)


def table(out):
    pc.reset_scene()
    w, d, h = 1.4, 0.8, 0.76
    parts = [wood("top", (w, d, 0.04), (0, 0, h - 0.02), "oak", grain=X, seed=1, bevel=0.01, segments=2)]
    for sx in (-1, 1):
        for sy in (-1, 1):
            parts.append(wood("leg", (0.06, 0.06, h - 0.04), (sx * (w / 2 - 0.08), sy * (d / 2 - 0.08),
                                                             (h - 0.04) / 2), "oak", grain=Z, seed=2,
                              taper=(1.25, 1.25)))
        parts.append(wood("apron_x", (w - 0.22, 0.025, 0.1), (0, sx * (d / 2 - 0.08), h - 0.09), "oak", grain=X,
                          seed=3))
        parts.append(wood("apron_y", (0.025, d - 0.22, 0.1), (sx * (w / 2 - 0.08), 0, h - 0.09), "oak", grain=Y,
                          seed=4))
    finish("table", parts, out)


def chair(out):
    pc.reset_scene()
    w, d, seat = 0.45, 0.47, 0.46
    parts = [wood("seat", (w, d, 0.035), (0, 0, seat - 0.0175), "oak", grain=Y, seed=1, bevel=0.008)]
    for sx in (-1, 1):
        parts.append(wood("front_leg", (0.04, 0.04, seat - 0.035), (sx * (w / 2 - 0.03), -(d / 2 - 0.03),
                                                                   (seat - 0.035) / 2), "oak", seed=2))
        parts.append(wood("back_post", (0.04, 0.045, 0.95), (sx * (w / 2 - 0.03), d / 2 - 0.03, 0.475), "oak",
                          seed=3, rot=(math.radians(-4), 0, 0)))
        parts.append(wood("stretcher", (0.025, d - 0.08, 0.025), (sx * (w / 2 - 0.03), 0, 0.15), "oak", grain=Y,
                          seed=4))
    for k, z in enumerate((0.62, 0.76, 0.88)):
        parts.append(wood("slat", (w - 0.08, 0.02, 0.06), (0, d / 2 - 0.03 + (z - 0.475) * math.tan(math.radians(4)),
                                                           z), "oak", grain=X, seed=5 + k))
    finish("chair", parts, out)


def cabinet(out):
    pc.reset_scene()
    w, d, h = 0.9, 0.45, 1.9
    front = -d / 2
    parts = [
        wood("body", (w, d, h - 0.1), (0, 0, 0.08 + (h - 0.1) / 2), "walnut", grain=Z, seed=1, bevel=0.008),
        wood("plinth", (w - 0.04, d - 0.04, 0.08), (0, 0.0, 0.04), "walnut", grain=X, seed=2),
        wood("cornice", (w + 0.04, d + 0.03, 0.04), (0, 0.0, h - 0.02), "walnut", grain=X, seed=3, bevel=0.01),
        wood("cornice_step", (w + 0.01, d + 0.01, 0.02), (0, 0.0, h - 0.05), "walnut", grain=X, seed=4),
    ]
    for sx in (-1, 1):
        cx = sx * w / 4
        parts.append(wood("door", (w / 2 - 0.03, 0.02, 1.1), (cx, front - 0.01, 1.2), "walnut", grain=Z, seed=5 + sx))
        parts.append(wood("panel", (w / 2 - 0.13, 0.012, 0.85), (cx, front - 0.024, 1.2), "walnut", grain=Z,
                          seed=7 + sx, bevel=0.01))
        parts.append(wood("drawer", (w / 2 - 0.03, 0.02, 0.5), (cx, front - 0.01, 0.36), "walnut", grain=X,
                          seed=9 + sx))
        parts.append(pc.paint(pc.cylinder("knob", 0.016, 0.03, (cx - sx * 0.16, front - 0.035, 1.2), axis="Y",
                                          sides=8, bevel=0.006), "brass", 0.5))
        parts.append(pc.paint(pc.box("pull", (0.1, 0.02, 0.02), (cx, front - 0.03, 0.45), bevel=0.006), "brass", 0.5))
    finish("cabinet", parts, out)


def crate(out):
    pc.reset_scene()
    s = 0.8
    parts = [wood("box", (s - 0.03, s - 0.03, s - 0.03), (0, 0, s / 2), "pine", grain=X, seed=1, bevel=0.005)]
    # Frame boards on every face, a brace across the front and back.
    for a in (-1, 1):
        for b in (-1, 1):
            parts.append(wood("edge_z", (0.08, 0.08, s), (a * (s / 2 - 0.04), b * (s / 2 - 0.04), s / 2), "pine",
                              grain=Z, seed=2))
            parts.append(wood("edge_x", (s - 0.16, 0.08, 0.08), (0, a * (s / 2 - 0.04), s / 2 + b * (s / 2 - 0.04)),
                              "pine", grain=X, seed=3))
            parts.append(wood("edge_y", (0.08, s - 0.16, 0.08), (a * (s / 2 - 0.04), 0, s / 2 + b * (s / 2 - 0.04)),
                              "pine", grain=Y, seed=4))
        parts.append(wood("brace", (0.08, 0.02, (s - 0.16) * math.sqrt(2) - 0.04), (0, a * (s / 2 - 0.005), s / 2),
                          "pine", grain=Z, seed=5, rot=(0, math.radians(45 * a), 0)))
    parts.append(pc.paint(pc.box("stencil", (0.3, 0.004, 0.08), (0, -(s / 2 - 0.015) - 0.004, s - 0.2), bevel=0),
                          (0.16, 0.15, 0.12), 0.6, mat="Wood"))
    finish("crate", parts, out)


def gravestone_a(out):
    """A slab with a rounded head on a plinth, mossy toward the ground."""
    pc.reset_scene()
    w, h, t = 0.55, 0.9, 0.14
    arc = [(w / 2 * math.cos(a), h - w / 2 + w / 2 * math.sin(a) * 0.6)
           for a in [math.pi * k / 8 for k in range(9)]]
    outline = [(-w / 2, 0.12), (w / 2, 0.12)] + [(x, z) for x, z in arc]
    parts = [
        pc.paint(pc.profile("slab", outline, t, (0, 0, 0), bevel=0.015, plane="XZ"), "stone", 0.5, seed=1,
                 moss=0.45),
        pc.paint(pc.box("plinth", (0.7, 0.3, 0.14), (0, 0, 0.07), bevel=0.02), "stone", 0.5, seed=2, moss=0.2),
        pc.paint(pc.box("plaque", (0.32, 0.01, 0.2), (0, -t / 2 - 0.003, h - 0.35), bevel=0.004),
                 (0.30, 0.31, 0.29), 0.6, mat="Stone"),
    ]
    finish("gravestone_a", parts, out)


def gravestone_b(out):
    """A stone cross on a stepped base."""
    pc.reset_scene()
    parts = [
        pc.paint(pc.box("step", (0.5, 0.34, 0.12), (0, 0, 0.06), bevel=0.02), "stone", 0.5, seed=3, moss=0.15),
        pc.paint(pc.box("base", (0.36, 0.24, 0.16), (0, 0, 0.2), bevel=0.02, taper=(0.85, 0.85)), "stone", 0.5,
                 seed=4, moss=0.3),
        pc.paint(pc.box("upright", (0.12, 0.11, 0.95), (0, 0, 0.28 + 0.475), bevel=0.012), "stone", 0.45, seed=5,
                 moss=0.6),
        pc.paint(pc.box("arm", (0.56, 0.1, 0.12), (0, 0, 0.95), bevel=0.012), "stone", 0.45, seed=6),
    ]
    finish("gravestone_b", parts, out)


def fence(out):
    """A 2 m section of iron railing between two posts, spear-topped bars, a little rust."""
    pc.reset_scene()
    length, h = 2.0, 1.3
    parts = []
    for sx in (-1, 1):
        parts.append(pc.paint(pc.box("post", (0.06, 0.06, h + 0.05), (sx * (length / 2 - 0.03), 0, (h + 0.05) / 2),
                                     bevel=0.008), "iron", 0.5, seed=1))
        parts.append(pc.paint(pc.cylinder("cap", 0.045, 0.05, (sx * (length / 2 - 0.03), 0, h + 0.075),
                                          radius2=0.012, sides=8), "iron", 0.5))
    for z in (0.18, h - 0.15):
        parts.append(pc.paint(pc.box("rail", (length - 0.06, 0.03, 0.03), (0, 0, z), bevel=0.005), "iron", 0.5,
                              seed=2))
    bars = 13
    for k in range(bars):
        x = -length / 2 + 0.06 + (length - 0.12) * (k + 0.5) / bars
        parts.append(pc.paint(pc.cylinder("bar", 0.009, h - 0.12, (x, 0, 0.06 + (h - 0.12) / 2), sides=6,
                                          bevel=0), "rust" if k % 5 == 2 else "iron", 0.6, seed=3 + k))
        parts.append(pc.paint(pc.cylinder("spear", 0.02, 0.08, (x, 0, h - 0.02), radius2=0.002, sides=4,
                                          bevel=0), "iron", 0.5, seed=20 + k))
    finish("fence", parts, out)


def shelf(out):
    """Warehouse racking: four angle posts and four steel shelves."""
    pc.reset_scene()
    w, d, h = 1.8, 0.5, 2.0
    parts = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            parts.append(pc.paint(pc.box("post", (0.05, 0.05, h), (sx * (w / 2 - 0.025), sy * (d / 2 - 0.025), h / 2),
                                         bevel=0.004), "paint_grey", 0.5, seed=1, mat="Metal"))
    for k, z in enumerate((0.12, 0.72, 1.32, 1.92)):
        parts.append(pc.paint(pc.box("deck", (w - 0.02, d - 0.02, 0.03), (0, 0, z), bevel=0.005), "steel", 0.5,
                              seed=2 + k))
        for sy in (-1, 1):
            parts.append(pc.paint(pc.box("beam", (w - 0.1, 0.02, 0.07), (0, sy * (d / 2 - 0.01), z - 0.035),
                                         bevel=0.004), "rust" if k == 0 else "paint_grey", 0.5, seed=6 + k,
                                  mat="Metal"))
    finish("shelf", parts, out)


BUILDERS = {f.__name__: f for f in (door_leaf, door_frame, bed, table, chair, cabinet, crate, gravestone_a,
                                    gravestone_b, fence, shelf)}

if __name__ == "__main__":
    args = pc.script_args()
    out = args[0]
    for name in args[1:] or BUILDERS:
        BUILDERS[name](out)
