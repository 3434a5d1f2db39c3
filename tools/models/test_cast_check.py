"""python3 -m unittest discover -s tools/models -p 'test_*.py'

The checker must pass the committed characters and refuse files with each fault it guards against.
"""

import glob
import json
import math
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cast_check  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BONES = cast_check.REQUIRED_BONES


def loft(outline, rings=4, inside_out=False):
    """Triangles of an open tube along Z through a 2D outline, wound counter-clockwise from outside
    when the outline turns counter-clockwise."""
    n, tris = len(outline), []
    ring = [[(x, y, 0.1 * r) for x, y in outline] for r in range(rings)]
    for r in range(rings - 1):
        for k in range(n):
            a, b = ring[r][k], ring[r][(k + 1) % n]
            c, d = ring[r + 1][(k + 1) % n], ring[r + 1][k]
            tris += [(a, b, c), (a, c, d)]
    return [(a, c, b) for a, b, c in tris] if inside_out else tris


def arc(r, a0, a1, n):
    return [(r * math.cos(a0 + (a1 - a0) * i / (n - 1)), r * math.sin(a0 + (a1 - a0) * i / (n - 1))) for i in range(n)]


TUBE = arc(0.05, 0.0, 2 * math.pi * 11 / 12, 12)
# a hood-like shell: most of a circle, 4 mm thick, its inner face looking at the axis
SHELL = arc(0.1, -0.6, math.pi + 0.6, 10) + arc(0.096, math.pi + 0.6, -0.6, 10)


def walk_keys(speed, period=0.8, stance=0.6, steps=24):
    """Translation keys of a foot running in place: down and sliding back at `speed` for the
    stance, then lifted and carried forward again."""
    stride = speed * stance * period
    keys = []
    for i in range(steps + 1):
        u = i / steps
        if u <= stance:
            keys.append((u * period, (0.1, 0.0, stride / 2 - stride * u / stance)))
        else:
            f = (u - stance) / (1 - stance)
            keys.append((u * period, (0.1, 0.1 * math.sin(math.pi * f), -stride / 2 + stride * f)))
    return keys


def arm_keys(degrees_out):
    """An upper arm from the shoulder to the elbow, held the given angle out from plumb."""
    a = math.radians(degrees_out)
    return {"LeftUpperArm": [(0.0, (0.2, 1.4, 0.0)), (1.0, (0.2, 1.4, 0.0))],
            "LeftLowerArm": [(t, (0.2 + 0.28 * math.sin(a), 1.4 - 0.28 * math.cos(a), 0.0)) for t in (0.0, 1.0)]}


def make_glb(joint_names=BONES, weights=(1.0, 0.0, 0.0, 0.0), clips=(("Idle", 0.0),), triangles=1,
             eye_emissive=(0.2, 0.2, 0.2), shape=None, flip_normals=False, double_sided=False, moves=None):
    """A tiny skinned character: `triangles` degenerate triangles on one skin (or the triangles of
    `shape`, with flat normals), each clip one rotation channel on the first joint turning by the
    given angle (radians) from its first key to its last; moves: {clip: {joint: [(t, xyz)]}} adds
    translation channels."""
    bin_ = bytearray()
    views, accessors = [], []

    def add(data, fmt, count, typ, ctype, **extra):
        while len(bin_) % 4:
            bin_.append(0)
        off = len(bin_)
        bin_.extend(struct.pack("<" + fmt, *data))
        views.append({"buffer": 0, "byteOffset": off, "byteLength": len(bin_) - off})
        accessors.append({"bufferView": len(views) - 1, "count": count, "type": typ, "componentType": ctype, **extra})
        return len(accessors) - 1

    attributes = {}
    if shape:
        verts = 3 * len(shape)
        flat = [c for t in shape for p in t for c in p]
        nrm = []
        for a, b, c in shape:
            u, v = cast_check.sub(b, a), cast_check.sub(c, a)
            n = cast_check.cross(u, v)
            ln = math.sqrt(cast_check.dot(n, n)) * (-1 if flip_normals else 1)
            nrm += [x / ln for x in n] * 3
        attributes["NORMAL"] = add(nrm, "f" * len(nrm), verts, "VEC3", 5126)
    else:
        verts = 3 * triangles
        flat = [0.0] * (3 * verts)
    pos = add(flat, "f" * (3 * verts), verts, "VEC3", 5126, min=[0, 0, 0], max=[0, 0, 0])
    jnt = add([0] * (4 * verts), "B" * (4 * verts), verts, "VEC4", 5121)
    wgt = add(list(weights) * verts, "f" * (4 * verts), verts, "VEC4", 5126)
    idx = add(list(range(verts)), "H" * verts, verts, "SCALAR", 5123)
    nodes = [{"name": n} for n in joint_names]
    nodes.append({"name": "body", "mesh": 0, "skin": 0})
    animations = []
    for name, angle in clips:
        t = add([0.0, 1.0], "ff", 2, "SCALAR", 5126, min=[0.0], max=[1.0])
        q = [0.0, 0.0, 0.0, 1.0, math.sin(angle / 2), 0.0, 0.0, math.cos(angle / 2)]
        v = add(q, "f" * 8, 2, "VEC4", 5126)
        samplers = [{"input": t, "output": v}]
        channels = [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}]
        for joint, keys in (moves or {}).get(name, {}).items():
            ti = add([k[0] for k in keys], "f" * len(keys), len(keys), "SCALAR", 5126,
                     min=[keys[0][0]], max=[keys[-1][0]])
            vi = add([c for k in keys for c in k[1]], "f" * (3 * len(keys)), len(keys), "VEC3", 5126)
            samplers.append({"input": ti, "output": vi})
            channels.append({"sampler": len(samplers) - 1,
                             "target": {"node": joint_names.index(joint), "path": "translation"}})
        animations.append({"name": name, "samplers": samplers, "channels": channels})
    doc = {
        "asset": {"version": "2.0"},
        "nodes": nodes,
        "meshes": [{"name": "body", "primitives": [{"attributes": {"POSITION": pos, "JOINTS_0": jnt,
                                                                   "WEIGHTS_0": wgt, **attributes},
                                                    "indices": idx}]}],
        "skins": [{"joints": list(range(len(joint_names)))}],
        "materials": [{"name": "eye", "emissiveFactor": list(eye_emissive), "doubleSided": double_sided}],
        "animations": animations,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(bin_)}],
    }
    js = json.dumps(doc).encode()
    js += b" " * (-len(js) % 4)
    while len(bin_) % 4:
        bin_.append(0)
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + 8 + len(bin_))
    out += struct.pack("<II", len(js), 0x4E4F534A) + js + struct.pack("<II", len(bin_), 0x004E4942) + bytes(bin_)
    return out


class CheckerTest(unittest.TestCase):
    def problems(self, data, clips=("Idle",), name="x"):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, name + ".glb")
            with open(path, "wb") as f:
                f.write(data)
            return cast_check.check(path, list(clips))

    def test_committed_characters_pass(self):
        files = sorted(glob.glob(os.path.join(ROOT, "content", "models", "characters", "*.glb")))
        self.assertGreaterEqual(len(files), 11)
        for path in files:
            with self.subTest(os.path.basename(path)):
                self.assertEqual(cast_check.check(path), [])

    def test_sound_file_passes(self):
        self.assertEqual(self.problems(make_glb()), [])

    def test_each_fault_is_named(self):
        cases = [
            ("weights not summing to one", make_glb(weights=(0.5, 0.2, 0.0, 0.0)), "weights sum to 0.700"),
            ("a missing clip", make_glb(clips=(("Walk", 0.0),)), "no clip named Idle (has Walk)"),
            ("a loop ending away from its start", make_glb(clips=(("Idle", 0.3),)), "loops but ends 17.2 deg"),
            ("too many joints", make_glb(joint_names=BONES + [f"Finger{i}" for i in range(110)]), "at most 128"),
            ("a humanoid bone missing", make_glb(joint_names=[b for b in BONES if b != "LeftToes"]),
             "no joint named LeftToes"),
            ("too many triangles", make_glb(triangles=6300), "6300 triangles"),
            ("eyes that do not glow", make_glb(eye_emissive=(0, 0, 0)), "no emissive factor"),
            ("not a binary glTF", b"{}" * 20, "not a glTF 2 binary"),
            ("a truncated file", make_glb()[:-8], "header says"),
            ("an inside-out sleeve", make_glb(shape=loft(TUBE, inside_out=True)), "0% of its surface faces outward"),
            ("an inside-out hood", make_glb(shape=loft(SHELL, inside_out=True)), "0% of its surface faces outward"),
            ("one sleeve of three inside out",
             make_glb(shape=loft(TUBE) + loft([(x + 0.3, y) for x, y in TUBE], inside_out=True)
                      + loft([(x - 0.3, y) for x, y in TUBE])), "67% of its surface faces outward"),
            ("normals against the winding", make_glb(shape=loft(TUBE), flip_normals=True), "lit from the wrong side"),
            ("a double-sided material", make_glb(double_sided=True), "material eye is double-sided"),
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                found = self.problems(data)
                self.assertTrue(any(expected in p for p in found), f"{what}: {found}")

    def test_outward_surfaces_pass_whatever_their_shape(self):
        for what, shape in (("an open sleeve", loft(TUBE)), ("a thin hood", loft(SHELL)),
                            ("a sleeve and a hood", loft(TUBE) + loft([(x, y + 0.5) for x, y in SHELL]))):
            with self.subTest(what):
                self.assertEqual(self.problems(make_glb(shape=shape)), [])

    def gait_file(self, walk_speed, arm_out=10.0):
        feet = {"LeftFoot": walk_keys(walk_speed), "RightFoot": walk_keys(walk_speed)}
        return make_glb(clips=(("Idle", 0.0), ("Walk", 0.0)), moves={"Walk": feet, "Idle": arm_keys(arm_out)})

    def test_gaits_and_arms_the_game_needs(self):
        cases = [
            ("walking at the game's speed, arms hanging", "old_woman", self.gait_file(1.5), None),
            ("feet that slide", "old_woman", self.gait_file(0.9), "planted LeftFoot covers 0.90 m/s"),
            ("arms out in an A", "old_woman", self.gait_file(1.5, 40.0), "held 40 deg from plumb"),
            ("a rifle held forward is not an A", "companion", self.gait_file(1.6, 40.0), None),
        ]
        for what, name, data, expected in cases:
            with self.subTest(what):
                found = self.problems(data, clips=("Idle", "Walk"), name=name)
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(expected in p for p in found), f"{what}: {found}")

    def test_a_one_shot_clip_may_end_anywhere(self):
        self.assertEqual(self.problems(make_glb(clips=(("Death", 1.5),)), clips=("Death",)), [])


if __name__ == "__main__":
    unittest.main()
