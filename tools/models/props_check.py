#!/usr/bin/env python3
"""Checks the first-person arms, weapon and prop models against what the game expects of them.

    python3 tools/models/props_check.py [CONTENT_DIR]

Reads each .glb's own chunks (no Blender needed): names, the Muzzle nodes, the arms' joints and
clips and their lengths, where origins sit, sizes, triangle counts. Prints one line per problem
and exits 1 when there is any.
"""

import json
import math
import os
import struct
import sys

MAX_BYTES = 2 * 1024 * 1024
MAX_JOINTS = 128

ARM_JOINTS = ["LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
              "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand", "Weapon"]
# Clip name -> (shortest, longest) length in seconds.
EQUIP, IDLE, FIRE, RELOAD = (0.4, 0.6), (0.5, 4.0), (0.1, 0.25), (1.2, 2.0)
ARM_CLIPS = {"Unequip": EQUIP, "AxeEquip": EQUIP, "AxeIdle": IDLE, "AxeSwing": (0.4, 1.2)}
for _w in ("Handgun", "Rifle", "Shotgun", "Rocket"):
    ARM_CLIPS.update({_w + "Equip": EQUIP, _w + "Idle": IDLE, _w + "Fire": FIRE, _w + "Reload": RELOAD})

FIREARMS = ["handgun", "rifle", "shotgun", "rocket_launcher"]
WEAPON_TRIANGLES = 3000

# Prop -> (width x, height y, depth z) ranges in metres, as (low, high) pairs.
PROPS = {
    "door_leaf": ((0.88, 0.92), (2.08, 2.12), (0.03, 0.2)),
    "door_frame": ((0.95, 1.2), (2.12, 2.3), (0.08, 0.25)),
    "bed": ((0.9, 1.6), (0.5, 1.2), (1.9, 2.2)),
    "table": ((0.9, 1.8), (0.7, 0.8), (0.6, 1.0)),
    "chair": ((0.38, 0.55), (0.8, 1.05), (0.38, 0.55)),
    "cabinet": ((0.6, 1.2), (1.6, 2.1), (0.35, 0.6)),
    "crate": ((0.5, 1.0), (0.5, 1.0), (0.5, 1.0)),
    "gravestone_a": ((0.4, 0.8), (0.6, 1.2), (0.1, 0.4)),
    "gravestone_b": ((0.3, 0.8), (0.6, 1.4), (0.1, 0.4)),
    "fence": ((1.95, 2.05), (0.9, 2.0), (0.03, 0.3)),
    "shelf": ((0.8, 2.2), (1.5, 2.6), (0.3, 0.7)),
}
OPTIONAL_PROPS = {"shelf"}
PROP_TRIANGLES = 1500


class Glb:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.size = len(data)
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2 or length != len(data):
            raise ValueError("not a binary glTF 2 file (magic, version or length wrong)")
        json_len, json_type = struct.unpack_from("<II", data, 12)
        if json_type != 0x4E4F534A:
            raise ValueError("first chunk is not JSON")
        self.gltf = json.loads(data[20:20 + json_len])
        rest = 20 + json_len
        self.bin = b""
        if rest < len(data):
            bin_len, bin_type = struct.unpack_from("<II", data, rest)
            if bin_type != 0x004E4942:
                raise ValueError("second chunk is not BIN")
            self.bin = data[rest + 8:rest + 8 + bin_len]

    def list(self, key):
        return self.gltf.get(key, [])

    def accessor_floats(self, index):
        acc = self.list("accessors")[index]
        view = self.list("bufferViews")[acc["bufferView"]]
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[acc["type"]]
        fmt = {5126: "f", 5123: "H", 5121: "B", 5125: "I"}[acc["componentType"]]
        step = view.get("byteStride") or width * struct.calcsize(fmt)
        base = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
        return [struct.unpack_from("<%d%s" % (width, fmt), self.bin, base + i * step) for i in range(acc["count"])]

    def triangles(self):
        n = 0
        for mesh in self.list("meshes"):
            for prim in mesh["primitives"]:
                count = self.list("accessors")[prim["indices"]]["count"] if "indices" in prim else \
                    self.list("accessors")[prim["attributes"]["POSITION"]]["count"]
                n += count // 3
        return n

    def node_index(self, name):
        return next((i for i, n in enumerate(self.list("nodes")) if n.get("name") == name), None)

    def parents(self):
        out = {}
        for i, n in enumerate(self.list("nodes")):
            for c in n.get("children", []):
                out[c] = i
        return out

    def world(self, index, posed=None):
        """The node's matrix in the file's space (row-major 4x4): at rest, or with the nodes of
        `posed` (node -> {path: value}) moved as a clip has them."""
        parents = self.parents()

        def local(i):
            node = dict(self.list("nodes")[i])
            node.update((posed or {}).get(i, {}))
            return local_matrix(node)
        m = local(index)
        while index in parents:
            index = parents[index]
            m = mul(local(index), m)
        return m

    def pose_at(self, anim, key):
        """node -> {path: value} for one key of a clip (every channel of these clips has the same
        key times)."""
        posed = {}
        for ch in anim["channels"]:
            values = self.accessor_floats(anim["samplers"][ch["sampler"]]["output"])
            posed.setdefault(ch["target"]["node"], {})[ch["target"]["path"]] = list(values[min(key, len(values) - 1)])
        return posed

    def bounds(self, mesh_node):
        """Corners of the mesh under a node, in the file's space."""
        m = self.world(mesh_node)
        lo, hi = [math.inf] * 3, [-math.inf] * 3
        for prim in self.list("meshes")[self.list("nodes")[mesh_node]["mesh"]]["primitives"]:
            acc = self.list("accessors")[prim["attributes"]["POSITION"]]
            for corner in ((x, y, z) for x in (acc["min"][0], acc["max"][0]) for y in (acc["min"][1], acc["max"][1])
                           for z in (acc["min"][2], acc["max"][2])):
                p = apply(m, corner)
                lo = [min(a, b) for a, b in zip(lo, p)]
                hi = [max(a, b) for a, b in zip(hi, p)]
        return lo, hi


def local_matrix(node):
    if "matrix" in node:
        c = node["matrix"]
        return [[c[col * 4 + row] for col in range(4)] for row in range(4)]
    t = node.get("translation", [0, 0, 0])
    x, y, z, w = node.get("rotation", [0, 0, 0, 1])
    s = node.get("scale", [1, 1, 1])
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    return [[r[i][0] * s[0], r[i][1] * s[1], r[i][2] * s[2], t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def apply(m, p):
    return [m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] for i in range(3)]


def common(glb, where, budget):
    problems = []
    if glb.size > MAX_BYTES:
        problems.append("%s: %d bytes, over the 2 MB a model may take" % (where, glb.size))
    if glb.triangles() > budget:
        problems.append("%s: %d triangles, over its budget of %d" % (where, glb.triangles(), budget))
    if not glb.list("meshes"):
        problems.append("%s: no mesh" % where)
    for mesh in glb.list("meshes"):
        for k, prim in enumerate(mesh["primitives"]):
            missing = [a for a in ("POSITION", "NORMAL", "COLOR_0") if a not in prim["attributes"]]
            if missing:
                problems.append("%s: mesh %s primitive %d lacks %s" % (where, mesh.get("name"), k, ", ".join(missing)))
            if prim.get("mode", 4) != 4:
                problems.append("%s: mesh %s primitive %d is not a triangle list" % (where, mesh.get("name"), k))
            if "material" not in prim:
                problems.append("%s: mesh %s primitive %d has no material" % (where, mesh.get("name"), k))
    for image in glb.list("images"):
        problems.append("%s: embeds image %s; these models carry their colour in vertices" %
                        (where, image.get("name")))
    return problems


def mesh_node(glb):
    return next((i for i, n in enumerate(glb.list("nodes")) if "mesh" in n), None)


def check_weapon(glb, name, where):
    problems = common(glb, where, WEAPON_TRIANGLES)
    if glb.list("skins") or glb.list("animations"):
        problems.append("%s: a weapon is static, yet it has skins or animations" % where)
    node = mesh_node(glb)
    if node is None:
        return problems
    lo, hi = glb.bounds(node)
    if not all(a - 0.01 <= 0 <= b + 0.01 for a, b in zip(lo, hi)):
        problems.append("%s: origin (the grip) lies outside the weapon, bounds %s..%s" % (where, fmt(lo), fmt(hi)))
    if hi[2] <= -lo[2]:
        problems.append("%s: reaches further back (%.2f m) than forward (%.2f m); the barrel runs along +Z" %
                        (where, -lo[2], hi[2]))
    muzzle = glb.node_index("Muzzle")
    if name in FIREARMS:
        if muzzle is None:
            problems.append("%s: no node \"Muzzle\" for the flash" % where)
        else:
            if glb.parents().get(muzzle) != node:
                problems.append("%s: \"Muzzle\" is not a child of the weapon's mesh node" % where)
            p = apply(glb.world(muzzle), (0, 0, 0))
            # A launcher's muzzle is its tube's mouth, behind the warhead it holds.
            if p[2] < 0.6 * hi[2] or p[2] > hi[2] + 0.02 or abs(p[0]) > 0.02:
                problems.append("%s: \"Muzzle\" at %s is not at the front of the barrel (front at z %.2f)" %
                                (where, fmt(p), hi[2]))
    elif muzzle is not None:
        problems.append("%s: a melee weapon has a \"Muzzle\"" % where)
    return problems


def check_prop(glb, name, where):
    problems = common(glb, where, PROP_TRIANGLES)
    if glb.list("skins") or glb.list("animations"):
        problems.append("%s: a prop is static, yet it has skins or animations" % where)
    node = mesh_node(glb)
    if node is None:
        return problems
    lo, hi = glb.bounds(node)
    size = [b - a for a, b in zip(lo, hi)]
    for axis, (have, (low, high)) in enumerate(zip(size, PROPS[name])):
        if not low <= have <= high:
            problems.append("%s: %.2f m along %s, expected %.2f..%.2f" % (where, have, "xyz"[axis], low, high))
    if abs(lo[1]) > 0.01:
        problems.append("%s: lowest point at y %.3f; the origin sits on the floor" % (where, lo[1]))
    if name == "door_leaf":
        if abs(lo[0]) > 0.01 and abs(hi[0]) > 0.01:
            problems.append("%s: neither edge is at the origin (x %.2f..%.2f); the hinge is" % (where, lo[0], hi[0]))
        if abs(lo[2] + hi[2]) > 0.02:
            problems.append("%s: the leaf is not centred on its hinge in depth (z %.2f..%.2f)" % (where, lo[2], hi[2]))
    else:
        centre = [(a + b) / 2 for a, b in zip(lo, hi)]
        if abs(centre[0]) > 0.02 or abs(centre[2]) > 0.02:
            problems.append("%s: centre at x %.2f, z %.2f; the origin is at the middle" % (where, centre[0], centre[2]))
    return problems


def check_arms(glb, where):
    problems = common(glb, where, 6000)
    skins = glb.list("skins")
    if len(skins) != 1:
        return problems + ["%s: %d skins, one expected" % (where, len(skins))]
    nodes = glb.list("nodes")
    joints = skins[0]["joints"]
    names = [nodes[j].get("name") for j in joints]
    if len(joints) > MAX_JOINTS:
        problems.append("%s: %d joints, at most %d" % (where, len(joints), MAX_JOINTS))
    missing = [n for n in ARM_JOINTS if n not in names]
    if missing:
        return problems + ["%s: joints missing: %s" % (where, ", ".join(missing))]
    parents = glb.parents()
    index = {n: joints[names.index(n)] for n in ARM_JOINTS}
    for child, parent in (("Weapon", "RightHand"), ("RightHand", "RightLowerArm"), ("LeftHand", "LeftLowerArm"),
                          ("RightLowerArm", "RightUpperArm"), ("LeftLowerArm", "LeftUpperArm"),
                          ("RightUpperArm", "RightShoulder"), ("LeftUpperArm", "LeftShoulder")):
        if parents.get(index[child]) != index[parent]:
            problems.append("%s: joint %s is not a child of %s" % (where, child, parent))
    for hand, side in (("RightHand", -1), ("LeftHand", 1)):
        p = apply(glb.world(index[hand]), (0, 0, 0))
        if not (0.2 <= p[2] <= 0.55 and p[1] < 0 and p[0] * side > -0.05):
            problems.append("%s: %s rests at %s; hands sit 0.2-0.55 m in front of the camera, below it, on their "
                            "own side (the right hand at -x)" % (where, hand, fmt(p)))
    w = glb.world(index["Weapon"])
    forward, up = [w[i][2] for i in range(3)], [w[i][1] for i in range(3)]
    if forward[2] < 0.9 or up[1] < 0.9:
        problems.append("%s: the Weapon joint's axes at rest are not the camera's (its +Z %s, +Y %s); a weapon "
                        "hung on it would not point forward" % (where, fmt(forward), fmt(up)))
    clips = {}
    for anim in glb.list("animations"):
        end = 0.0
        for sampler in anim["samplers"]:
            end = max(end, glb.list("accessors")[sampler["input"]]["max"][0])
        clips[anim.get("name")] = end
        targets = {ch["target"]["node"] for ch in anim["channels"]}
        strays = [nodes[t].get("name") for t in targets if t not in joints]
        if strays:
            problems.append("%s: clip %s animates nodes outside the skin: %s" % (where, anim.get("name"),
                                                                                  ", ".join(map(str, strays))))
        # Held weapons point ahead (the axe: up and ahead) all through their idles and shots.
        if anim.get("name", "").endswith(("Idle", "Fire")):
            keys = glb.list("accessors")[anim["samplers"][0]["input"]]["count"]
            for key in range(keys):
                w = glb.world(index["Weapon"], glb.pose_at(anim, key))
                forward = [w[i][2] for i in range(3)]
                axe = anim["name"].startswith("Axe")
                if (forward[1] < 0.3) if axe else (forward[2] < 0.8):
                    problems.append("%s: clip %s key %d points the weapon along %s" %
                                    (where, anim["name"], key, fmt(forward)))
                    break
    for name, (low, high) in ARM_CLIPS.items():
        if name not in clips:
            problems.append("%s: no clip %s" % (where, name))
        elif not low - 1e-3 <= clips[name] <= high + 1e-3:
            problems.append("%s: clip %s lasts %.3f s, expected %.2f..%.2f" % (where, name, clips[name], low, high))
    extra = sorted(set(clips) - set(ARM_CLIPS))
    if extra:
        problems.append("%s: clips nobody asked for: %s" % (where, ", ".join(extra)))
    return problems


def fmt(v):
    return "(" + ", ".join("%.3f" % x for x in v) + ")"


def check_all(content):
    problems = []
    jobs = [(os.path.join("models", "fp", "arms.glb"), lambda g, w: check_arms(g, w))]
    for name in FIREARMS + ["axe"]:
        jobs.append((os.path.join("models", "weapons", name + ".glb"), lambda g, w, n=name: check_weapon(g, n, w)))
    for name in PROPS:
        jobs.append((os.path.join("models", "props", name + ".glb"), lambda g, w, n=name: check_prop(g, n, w)))
    for rel, check in jobs:
        path = os.path.join(content, rel)
        if not os.path.exists(path):
            if os.path.splitext(os.path.basename(rel))[0] not in OPTIONAL_PROPS:
                problems.append("%s: missing" % rel)
            continue
        try:
            problems += check(Glb(path), rel)
        except (ValueError, KeyError, IndexError, struct.error) as e:
            problems.append("%s: unreadable (%s)" % (rel, e))
    return problems


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    problems = check_all(content)
    for p in problems:
        print(p)
    print("props_check: %d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
