"""The five weapons as static models: origin where the right hand holds the grip, barrel forward.

    blender -b --factory-startup -P tools/models/weapons_make.py -- OUT_DIR [name ...]

Blender axes here: forward is -Y, up is +Z (forward becomes +Z in the file). Each firearm has an
empty child "Muzzle" at the end of its barrel, where the game puts the flash.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props_common as pc  # noqa: E402

RAKE = math.radians(14)  # how far a pistol grip leans back


def pistol_grip(name, at, length, width, depth, colour, seed=1):
    """A grip centred on `at` (y, z), its bottom leaning back."""
    t, b = length / 2, -length / 2
    s = math.sin(RAKE)
    pts = [(-depth / 2 - b * s, b), (depth / 2 - b * s, b), (depth / 2 - t * s, t), (-depth / 2 - t * s, t)]
    pts = [(y + at[0], z + at[1]) for y, z in pts]
    return pc.paint(pc.profile(name, pts, width, bevel=0.006), colour, 0.2, seed=seed)


def trigger(y, z, guard_len=0.05, guard_h=0.03):
    parts = [pc.paint(pc.box("guard_bottom", (0.008, guard_len, 0.005), (0, y - guard_len / 2 + 0.01, z - guard_h),
                             bevel=0.002), "gunmetal", 0.2),
             pc.paint(pc.box("guard_front", (0.008, 0.005, guard_h), (0, y - guard_len + 0.012, z - guard_h / 2),
                             bevel=0.002), "gunmetal", 0.2),
             pc.paint(pc.box("trigger", (0.006, 0.006, 0.02), (0, y - guard_len / 2 + 0.012, z - 0.012),
                             bevel=0.002, rot=(math.radians(-15), 0, 0)), "steel", 0.1)]
    return parts


def finish(name, parts, muzzle, out):
    obj = pc.join(name, parts)
    if muzzle:
        pc.empty("Muzzle", muzzle, obj)
    print(name, "triangles", pc.triangles(obj))
    pc.export(os.path.join(out, name + ".glb"))


def handgun(out):
    pc.reset_scene()
    parts = [
        pistol_grip("grip", (0.0, 0.0), 0.1, 0.03, 0.045, "polymer"),
        pc.paint(pc.box("slide", (0.03, 0.19, 0.032), (0, -0.052, 0.072), bevel=0.005, segments=2), "blued", 0.35),
        pc.paint(pc.box("frame", (0.028, 0.15, 0.022), (0, -0.055, 0.047), bevel=0.004), "polymer", 0.15),
        pc.paint(pc.box("rear_sight", (0.02, 0.008, 0.008), (0, 0.038, 0.091), bevel=0.002), "blued", 0.2),
        pc.paint(pc.box("front_sight", (0.005, 0.006, 0.007), (0, -0.14, 0.091), bevel=0.001), "blued", 0.2),
        pc.paint(pc.box("ejection", (0.031, 0.04, 0.012), (0, -0.02, 0.078), bevel=0.002), "steel", 0.3),
        pc.paint(pc.tube("barrel", 0.007, 0.02, (0, -0.145, 0.072), wall=0.003, sides=12), "steel", 0.3),
        pc.paint(pc.box("magazine_base", (0.032, 0.05, 0.01), (-0.0, -0.012 + 0.05 * math.sin(RAKE), -0.052),
                        bevel=0.003), "gunmetal", 0.3),
        pc.paint(pc.box("hammer", (0.01, 0.012, 0.015), (0, 0.045, 0.065), bevel=0.002), "steel", 0.2),
    ]
    parts += trigger(-0.02, 0.038)
    finish("handgun", parts, (0, -0.156, 0.072), out)


def rifle(out):
    pc.reset_scene()
    parts = [
        pistol_grip("grip", (0.0, 0.0), 0.1, 0.03, 0.04, "polymer"),
        pc.paint(pc.box("receiver", (0.05, 0.34, 0.065), (0, -0.07, 0.075), bevel=0.008, segments=2), "gunmetal",
                 0.3),
        pc.paint(pc.box("rail", (0.024, 0.26, 0.012), (0, -0.1, 0.114), bevel=0.002), "blued", 0.2),
        pc.paint(pc.box("rear_sight", (0.03, 0.02, 0.03), (0, 0.06, 0.13), bevel=0.004, taper=(0.6, 0.8)),
                 "blued", 0.2),
        pc.paint(pc.box("front_sight", (0.012, 0.012, 0.05), (0, -0.42, 0.11), bevel=0.003), "blued", 0.2),
        pc.paint(pc.box("handguard", (0.058, 0.26, 0.06), (0, -0.33, 0.07), bevel=0.012, segments=2), "olive",
                 0.35, seed=3),
        pc.paint(pc.tube("barrel", 0.011, 0.24, (0, -0.56, 0.075), wall=0.004), "blued", 0.3),
        pc.paint(pc.cylinder("flash_hider", 0.015, 0.05, (0, -0.68, 0.075), axis="Y", sides=8), "blued", 0.4),
        pc.paint(pc.profile("magazine", [(-0.07, 0.05), (-0.03, 0.05), (-0.01, -0.13), (-0.06, -0.14)], 0.026,
                            bevel=0.004), "polymer", 0.3),
        pc.paint(pc.profile("stock", [(0.12, 0.105), (0.14, 0.105), (0.36, 0.09), (0.37, -0.04), (0.32, -0.045),
                                      (0.12, 0.04)], 0.04, bevel=0.008), "olive", 0.35, seed=4),
        pc.paint(pc.box("butt", (0.046, 0.02, 0.14), (0, 0.37, 0.025), bevel=0.006), "polymer", 0.2),
        pc.paint(pc.box("charging", (0.06, 0.012, 0.012), (0, 0.085, 0.09), bevel=0.003), "steel", 0.2),
    ]
    parts += trigger(-0.005, 0.045)
    finish("rifle", parts, (0, -0.705, 0.075), out)


def shotgun(out):
    pc.reset_scene()
    parts = [
        pc.paint(pc.profile("stock", [(0.02, 0.05), (0.10, 0.075), (0.42, 0.08), (0.43, -0.09), (0.37, -0.09),
                                      (0.09, 0.0), (0.03, -0.06), (-0.02, -0.055), (-0.01, 0.02)], 0.042,
                            bevel=0.01), "walnut", 0.35, grain=1, seed=5),
        pc.paint(pc.box("butt_pad", (0.046, 0.02, 0.175), (0, 0.435, -0.005), bevel=0.008), "leather", 0.2),
        pc.paint(pc.box("receiver", (0.05, 0.2, 0.07), (0, -0.1, 0.07), bevel=0.008, segments=2), "blued", 0.4),
        pc.paint(pc.box("port", (0.051, 0.07, 0.02), (0, -0.1, 0.09), bevel=0.002), "iron", 0.2),
        pc.paint(pc.tube("barrel", 0.012, 0.5, (0, -0.44, 0.092), wall=0.003), "blued", 0.35),
        pc.paint(pc.cylinder("magazine_tube", 0.011, 0.42, (0, -0.41, 0.056), axis="Y", sides=12), "blued", 0.3),
        pc.paint(pc.cylinder("pump", 0.024, 0.17, (0, -0.31, 0.062), axis="Y", sides=12, bevel=0.006), "walnut",
                 0.3, grain=1, seed=6),
        pc.paint(pc.box("bead", (0.006, 0.006, 0.006), (0, -0.68, 0.106), bevel=0.002), "brass", 0.1),
        pc.paint(pc.box("band", (0.03, 0.012, 0.05), (0, -0.62, 0.075), bevel=0.003), "blued", 0.3),
    ]
    parts += trigger(-0.005, 0.04)
    finish("shotgun", parts, (0, -0.692, 0.092), out)


def rocket_launcher(out):
    pc.reset_scene()
    z = 0.1
    parts = [
        pistol_grip("grip", (0.0, 0.0), 0.1, 0.032, 0.04, "iron"),
        pistol_grip("front_grip", (-0.22, 0.0), 0.09, 0.03, 0.038, "walnut", seed=2),
        pc.paint(pc.tube("tube", 0.042, 0.9, (0, -0.1, z), wall=0.005, sides=16), "olive", 0.4, seed=7),
        pc.paint(pc.cylinder("rear_bell", 0.055, 0.1, (0, 0.38, z), axis="Y", radius2=0.046, sides=16), "iron",
                 0.3),
        pc.paint(pc.cylinder("guard", 0.05, 0.24, (0, -0.08, z), axis="Y", sides=16, bevel=0.008), "walnut",
                 0.3, grain=1, seed=8),
        pc.paint(pc.box("sight", (0.014, 0.04, 0.05), (0.04, -0.15, z + 0.05), bevel=0.004), "iron", 0.2),
        pc.paint(pc.box("trigger_housing", (0.03, 0.08, 0.05), (0, -0.01, 0.05), bevel=0.005), "iron", 0.3),
        pc.paint(pc.cylinder("warhead_neck", 0.02, 0.08, (0, -0.59, z), axis="Y", sides=12), "paint_green", 0.3),
        pc.paint(pc.cylinder("warhead", 0.052, 0.14, (0, -0.69, z), axis="Y", sides=14, radius2=0.052,
                             bevel=0.01), "paint_green", 0.35, seed=9),
        pc.paint(pc.cylinder("warhead_nose", 0.052, 0.1, (0, -0.81, z), axis="Y", sides=14, radius2=0.012,
                             bevel=0.004), "paint_green", 0.35, seed=10),
    ]
    parts += trigger(-0.005, 0.03)
    finish("rocket_launcher", parts, (0, -0.56, z), out)


def wedge(head):
    """Thins an axe head from the eye down to its edge."""
    for v in head.data.vertices:
        if v.co.z < -0.01:
            v.co.x *= max(0.3, 1.0 + (v.co.z + 0.01) * 5.0)
    return head


def axe(out):
    pc.reset_scene()
    # The handle runs forward from the hand; the head sits at its far end, edge down, so the arms
    # lift it to swing.
    parts = [
        pc.paint(pc.profile("handle", [(0.1, -0.016), (0.1, 0.016), (-0.3, 0.012), (-0.58, 0.016),
                                       (-0.58, -0.018), (-0.3, -0.014)], 0.028, bevel=0.008), "oak", 0.3,
                 grain=1, seed=11),
        pc.paint(pc.box("knob", (0.034, 0.03, 0.042), (0, 0.1, -0.004), bevel=0.01, segments=2), "oak", 0.3,
                 grain=1),
        pc.paint(pc.box("wrap", (0.032, 0.12, 0.036), (0, 0.0, 0.0), bevel=0.008, segments=2), "leather", 0.3),
        pc.paint(wedge(pc.profile("head", [(-0.53, 0.04), (-0.6, 0.04), (-0.62, -0.02), (-0.66, -0.13),
                                           (-0.5, -0.15), (-0.53, -0.02)], 0.03, bevel=0.004)), "iron", 0.4, seed=12),
        pc.paint(pc.box("edge", (0.008, 0.17, 0.012), (0, -0.58, -0.143), bevel=0.003, rot=(math.radians(-7), 0, 0)),
                 "steel", 0.5),
        pc.paint(pc.box("poll", (0.034, 0.07, 0.05), (0, -0.565, 0.03), bevel=0.008), "iron", 0.4, seed=13),
    ]
    finish("axe", parts, None, out)


BUILDERS = {"handgun": handgun, "rifle": rifle, "shotgun": shotgun, "rocket_launcher": rocket_launcher, "axe": axe}

if __name__ == "__main__":
    args = pc.script_args()
    out = args[0]
    for name in args[1:] or BUILDERS:
        BUILDERS[name](out)
