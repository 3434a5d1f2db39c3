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


def make_glb(joint_names=BONES, weights=(1.0, 0.0, 0.0, 0.0), clips=(("Idle", 0.0),), triangles=1,
             eye_emissive=(0.2, 0.2, 0.2)):
    """A tiny skinned character: `triangles` triangles on one skin, each clip one rotation channel
    on the first joint turning by the given angle (radians) from its first key to its last."""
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

    verts = 3 * triangles
    pos = add([0.0] * (3 * verts), "f" * (3 * verts), verts, "VEC3", 5126, min=[0, 0, 0], max=[0, 0, 0])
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
        animations.append({"name": name, "samplers": [{"input": t, "output": v}],
                           "channels": [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}]})
    doc = {
        "asset": {"version": "2.0"},
        "nodes": nodes,
        "meshes": [{"name": "body", "primitives": [{"attributes": {"POSITION": pos, "JOINTS_0": jnt,
                                                                   "WEIGHTS_0": wgt}, "indices": idx}]}],
        "skins": [{"joints": list(range(len(joint_names)))}],
        "materials": [{"name": "eye", "emissiveFactor": list(eye_emissive)}],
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
    def problems(self, data, clips=("Idle",)):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "x.glb")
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
        ]
        for what, data, expected in cases:
            with self.subTest(what):
                found = self.problems(data)
                self.assertTrue(any(expected in p for p in found), f"{what}: {found}")

    def test_a_one_shot_clip_may_end_anywhere(self):
        self.assertEqual(self.problems(make_glb(clips=(("Death", 1.5),)), clips=("Death",)), [])


if __name__ == "__main__":
    unittest.main()
