#!/usr/bin/env python3
"""Checks written characters against what the game expects of them, reading the .glb directly.

python3 tools/models/cast_check.py content/models/characters/NAME.glb ...

Per file: one skin of at most 128 joints carrying every humanoid bone name, four weights per vertex
summing to one, the expected clips by name (loops closing on their first pose), at most ~6k
triangles, under 2 MB, eyes with an emissive factor, single-sided materials, and every surface
wound counter-clockwise seen from outside with normals agreeing (the game culls back faces),
planted feet in Walk and Run keeping up with the speeds the game moves the character at, and
upper arms hanging by the sides in Idle, Walk and Run. Exits non-zero with a line per failure.
"""

import json
import math
import os
import struct
import sys

MAX_JOINTS = 128
MAX_TRIANGLES = 6200
MAX_BYTES = 2 * 1024 * 1024

REQUIRED_BONES = [
    "Hips", "Spine", "Chest", "Neck", "Head", "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot",
    "LeftToes", "RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes",
]

# the clips each character must carry, and which of them loop
EXPECTED = {
    "old_woman": ["Idle", "Walk", "Run", "Swipe", "Grab", "Hit", "Shout", "Death", "GetUp"],
    "butcher": ["Idle", "Walk", "Run", "Attack1", "Attack2", "Attack3", "Hit", "Death", "Shout", "GetUp"],
    "fat": ["Idle", "Walk", "Run", "Attack1", "Attack2", "Attack3", "Hit", "Death", "Shout", "GetUp"],
    "masked_man": ["Idle", "Walk", "Run", "Attack1", "Hit", "Death"],
    "hunter_a": ["Idle", "Walk", "Run", "Aim", "Shoot", "Reload", "Hit", "Death", "Attack1", "GetUp"],
    "hunter_b": ["Idle", "Walk", "Run", "Aim", "Shoot", "Reload", "Hit", "Death", "Attack1", "GetUp"],
    "zombie_a": ["Idle", "Walk", "Run", "Attack1", "Attack2", "Hit", "Death", "Eat", "Crawl", "Lie", "GetUp",
                 "Shout"],
    "companion": ["Idle", "Walk", "Run", "CrouchIdle", "CrouchWalk", "Aim", "Shoot", "Reload", "Hit", "Death"],
    "player_body": ["Idle", "Walk", "Run", "CrouchIdle", "CrouchWalk", "Strafe", "Death"],
}
EXPECTED["zombie_b"] = EXPECTED["zombie_c"] = EXPECTED["zombie_a"]
# the speeds (m/s) the game moves each character at, walking and running: planted feet must keep up
GAIT_SPEEDS = {"old_woman": (1.5, 4.5), "zombie_a": (0.9, 3.5), "zombie_b": (0.9, 3.5), "zombie_c": (0.9, 3.5),
               "butcher": (1.5, 4.0), "fat": (1.2, 3.5), "masked_man": (1.4, 4.0), "hunter_a": (1.5, 4.0),
               "hunter_b": (1.5, 4.0), "companion": (1.6, 4.5), "player_body": (1.6, 4.5)}
SPEED_TOLERANCE = 0.05
# arms hang by the sides when idle or walking (not out in the bind pose's A); rifles are held instead
HANG_CLIPS = ("Idle", "Walk", "Run")
MAX_ARM_OUT = 25.0
ARMED = {"hunter_a", "companion"}
LOOPS = {"Idle", "Walk", "Run", "Aim", "CrouchIdle", "CrouchWalk", "Strafe", "Eat", "Crawl", "Lie"}

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}
NORMALISED_MAX = {5121: 255.0, 5123: 65535.0}

# share of a primitive's surface that must face outward; the rest is slack for torn hems and folds
MIN_OUTWARD = 0.97
# smooth normals round the sharp edges of thin blocks (a blade) and lean off a few faces there
MIN_NORMALS_AGREE = 0.9


def read_glb(data):
    """The JSON document and the binary chunk of a .glb."""
    if len(data) < 20:
        raise ValueError("too short for a .glb")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2:
        raise ValueError("not a glTF 2 binary (bad magic or version)")
    if length != len(data):
        raise ValueError(f"header says {length} bytes, file has {len(data)}")
    off, doc, binary = 12, None, b""
    while off + 8 <= len(data):
        clen, ctype = struct.unpack_from("<II", data, off)
        chunk = data[off + 8:off + 8 + clen]
        if ctype == 0x4E4F534A:
            doc = json.loads(chunk.decode("utf-8"))
        elif ctype == 0x004E4942:
            binary = chunk
        off += 8 + clen
    if doc is None:
        raise ValueError("no JSON chunk")
    return doc, binary


def accessor(doc, binary, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    n = COMPONENTS[acc["type"]]
    fmt = FORMATS[acc["componentType"]]
    size = struct.calcsize(fmt)
    stride = view.get("byteStride", n * size)
    base = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    out = []
    for i in range(acc["count"]):
        vals = struct.unpack_from("<" + fmt * n, binary, base + i * stride)
        if acc.get("normalized"):
            vals = tuple(v / NORMALISED_MAX[acc["componentType"]] for v in vals)
        out.append(vals)
    return out


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def pieces(pos, tris):
    """Triangles grouped into connected pieces (vertices joined where they share a position)."""
    parent = {}

    def find(k):
        while parent.setdefault(k, k) != k:
            parent[k] = parent[parent[k]]
            k = parent[k]
        return k
    keys = [tuple(round(c, 5) for c in p) for p in pos]
    for t in tris:
        a = find(keys[t[0]])
        for i in t[1:]:
            b = find(keys[i])
            if a != b:
                parent[b] = a
    out = {}
    for t in tris:
        out.setdefault(find(keys[t[0]]), []).append(t)
    return list(out.values())


def outward_share(pos, tris):
    """The share of surface area in pieces that enclose a positive volume.

    Each piece (a limb, a dress, a thin hood) is summed as tetrahedra from its own centroid: a
    surface wound counter-clockwise from outside encloses positive volume whatever its shape, thin
    shells and open tubes included, and an inside-out one negative."""
    good = total = 0.0
    for piece in pieces(pos, tris):
        vs = {i for t in piece for i in t}
        c = tuple(sum(pos[i][k] for i in vs) / len(vs) for k in range(3))
        vol = area = 0.0
        for a, b, d in piece:
            pa, pb, pd = sub(pos[a], c), sub(pos[b], c), sub(pos[d], c)
            vol += dot(pa, cross(pb, pd))
            n = cross(sub(pb, pa), sub(pd, pa))
            area += dot(n, n) ** 0.5
        total += area
        if vol > 0:
            good += area
    return good / total if total > 0 else 1.0


def normals_agree(pos, nrm, tris):
    """The share of triangles whose vertex normals lean the way their winding faces."""
    ok = 0
    for a, b, d in tris:
        n = cross(sub(pos[b], pos[a]), sub(pos[d], pos[a]))
        if dot(n, (nrm[a][0] + nrm[b][0] + nrm[d][0], nrm[a][1] + nrm[b][1] + nrm[d][1],
                   nrm[a][2] + nrm[b][2] + nrm[d][2])) > 0:
            ok += 1
    return ok / len(tris) if tris else 1.0


def check_facing(doc, binary, prim, problems, where):
    attrs = prim["attributes"]
    pos = accessor(doc, binary, attrs["POSITION"])
    idx = [i[0] for i in accessor(doc, binary, prim["indices"])] if "indices" in prim else list(range(len(pos)))
    tris = [tuple(idx[i:i + 3]) for i in range(0, len(idx) - 2, 3)]
    share = outward_share(pos, tris)
    if share < MIN_OUTWARD:
        problems.append(f"{where}: only {share * 100:.0f}% of its surface faces outward; the game culls back "
                        "faces, so it would show its inside (wind it counter-clockwise seen from outside)")
    if "NORMAL" in attrs:
        agree = normals_agree(pos, accessor(doc, binary, attrs["NORMAL"]), tris)
        if agree < MIN_NORMALS_AGREE:
            problems.append(f"{where}: normals of only {agree * 100:.0f}% of its triangles agree with their "
                            "winding; it would be lit from the wrong side")


def check_clip_loops(doc, binary, anim, problems, where):
    for ch in anim["channels"]:
        if ch["target"].get("path") != "rotation":
            continue
        smp = anim["samplers"][ch["sampler"]]
        vals = accessor(doc, binary, smp["output"])
        a, b = vals[0], vals[-1]
        dot = abs(sum(x * y for x, y in zip(a, b)))
        if dot < 0.9995:
            node = doc["nodes"][ch["target"]["node"]].get("name", "?")
            problems.append(f"{where}: loops but ends {math.degrees(2 * math.acos(min(1, dot))):.1f} deg away "
                            f"from its first pose on joint {node}")
            return


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def qrot(q, v):
    x, y, z, _ = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), (-q[0], -q[1], -q[2], q[3]))
    return (x, y, z)


class Clip:
    """A clip's keys, played on the file's node tree: where each named node is at a time."""

    def __init__(self, doc, binary, anim):
        self.doc = doc
        self.tracks = {}
        for ch in anim["channels"]:
            smp = anim["samplers"][ch["sampler"]]
            times = [t[0] for t in accessor(doc, binary, smp["input"])]
            self.tracks[(ch["target"]["node"], ch["target"]["path"])] = (times, accessor(doc, binary, smp["output"]))
        self.length = max((tr[0][-1] for tr in self.tracks.values()), default=0.0)
        self.times = sorted({t for tr in self.tracks.values() for t in tr[0]})
        self.parent = {c: i for i, n in enumerate(doc["nodes"]) for c in n.get("children", [])}
        self.names = {n.get("name"): i for i, n in enumerate(doc["nodes"])}

    def local(self, node, path, t, default):
        tr = self.tracks.get((node, path))
        if tr is None:
            return tuple(self.doc["nodes"][node].get(path, default))
        times, vals = tr
        k = max([i for i, x in enumerate(times) if x <= t + 1e-6] or [0])
        if k + 1 >= len(times) or times[k + 1] <= times[k]:
            return vals[k]
        f = (t - times[k]) / (times[k + 1] - times[k])
        return tuple(a + (b - a) * f for a, b in zip(vals[k], vals[k + 1]))

    def position(self, name, t):
        node, pos = self.names[name], (0.0, 0.0, 0.0)
        while node is not None:
            q = self.local(node, "rotation", t, (0, 0, 0, 1))
            n = math.sqrt(sum(c * c for c in q)) or 1.0
            pos = qrot(tuple(c / n for c in q), pos)
            tr = self.local(node, "translation", t, (0, 0, 0))
            pos = (pos[0] + tr[0], pos[1] + tr[1], pos[2] + tr[2])
            node = self.parent.get(node)
        return pos


def planted_speed(clip, foot):
    """How fast a foot slides back along +Z while it is down (within 1 cm of its lowest), m/s."""
    ps = [clip.position(foot, t) for t in clip.times]
    low = min(p[1] for p in ps)
    v = sorted((ps[i][2] - ps[i + 1][2]) / (clip.times[i + 1] - clip.times[i]) for i in range(len(ps) - 1)
               if ps[i][1] < low + 0.01 and ps[i + 1][1] < low + 0.01 and clip.times[i + 1] > clip.times[i])
    return v[len(v) // 2] if v else 0.0


def arm_out(clip, side):
    """Angle of an upper arm's mean direction over a clip out from hanging plumb, degrees: the
    swing of a walk cancels out, an arm held out to the side or trailing behind does not."""
    m = [0.0, 0.0, 0.0]
    for k in range(8):
        t = clip.length * k / 8
        s, e = clip.position(side + "UpperArm", t), clip.position(side + "LowerArm", t)
        d = (e[0] - s[0], e[1] - s[1], e[2] - s[2])
        n = math.sqrt(dot(d, d))
        if n > 1e-9:
            m = [a + b / n for a, b in zip(m, d)]
    if dot(m, m) == 0:
        return 0.0
    return math.degrees(math.acos(max(-1.0, min(1.0, -m[1] / math.sqrt(dot(m, m))))))


def check_motion(doc, binary, clips, name, problems, path):
    for cname, want in zip(("Walk", "Run"), GAIT_SPEEDS.get(name, ())):
        if cname not in clips:
            continue
        clip = Clip(doc, binary, clips[cname])
        for foot in ("LeftFoot", "RightFoot"):
            got = planted_speed(clip, foot)
            if abs(got - want) > want * SPEED_TOLERANCE:
                problems.append(f"{path}: clip {cname}: planted {foot} covers {got:.2f} m/s, the game moves "
                                f"the character at {want} m/s; the feet would slide (fix its stride or period)")
                break
    if name in ARMED:
        return
    for cname in HANG_CLIPS:
        if cname not in clips:
            continue
        clip = Clip(doc, binary, clips[cname])
        for side in ("Left", "Right"):
            if side + "UpperArm" not in clip.names:
                continue
            a = arm_out(clip, side)
            if a > MAX_ARM_OUT:
                problems.append(f"{path}: clip {cname}: {side} upper arm is held {a:.0f} deg from plumb, over "
                                f"{MAX_ARM_OUT:.0f}; the arms would stand out like a scarecrow's")
                break


def check(path, expected_clips=None):
    """A list of problems with the character file at path; empty when it is fit to ship."""
    name = os.path.splitext(os.path.basename(path))[0]
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    if len(data) > MAX_BYTES:
        problems.append(f"{path}: {len(data)} bytes, over the {MAX_BYTES} byte budget")
    try:
        doc, binary = read_glb(data)
    except (ValueError, UnicodeDecodeError, json.JSONDecodeError) as e:
        return [f"{path}: {e}"]
    skins = doc.get("skins", [])
    if len(skins) != 1:
        problems.append(f"{path}: has {len(skins)} skins, a character has exactly one")
        return problems
    joints = skins[0]["joints"]
    names = [doc["nodes"][i].get("name", "") for i in joints]
    if len(joints) > MAX_JOINTS:
        problems.append(f"{path}: skin has {len(joints)} joints, at most {MAX_JOINTS}")
    for b in REQUIRED_BONES:
        if b not in names:
            problems.append(f"{path}: skin has no joint named {b}")
    tris = 0
    for mesh in doc.get("meshes", []):
        for pi, prim in enumerate(mesh["primitives"]):
            where = f"{path}: mesh {mesh.get('name', '?')} primitive {pi}"
            attrs = prim["attributes"]
            if prim.get("mode", 4) != 4:
                problems.append(f"{where}: not a triangle list")
            count = doc["accessors"][prim["indices"]]["count"] if "indices" in prim else \
                doc["accessors"][attrs["POSITION"]]["count"]
            tris += count // 3
            if "JOINTS_1" in attrs or "WEIGHTS_1" in attrs:
                problems.append(f"{where}: more than four influences per vertex")
            if prim.get("mode", 4) == 4:
                check_facing(doc, binary, prim, problems, where)
            if "JOINTS_0" not in attrs or "WEIGHTS_0" not in attrs:
                problems.append(f"{where}: not skinned (no JOINTS_0/WEIGHTS_0)")
                continue
            ws = accessor(doc, binary, attrs["WEIGHTS_0"])
            js = accessor(doc, binary, attrs["JOINTS_0"])
            for vi, (w, jv) in enumerate(zip(ws, js)):
                if abs(sum(w) - 1.0) > 0.01:
                    problems.append(f"{where}: vertex {vi} weights sum to {sum(w):.3f}, not 1")
                    break
                if any(x >= len(joints) for x in jv):
                    problems.append(f"{where}: vertex {vi} names joint {max(jv)} of {len(joints)}")
                    break
    if tris > MAX_TRIANGLES:
        problems.append(f"{path}: {tris} triangles, over the ~6k budget ({MAX_TRIANGLES})")
    clips = {a.get("name", ""): a for a in doc.get("animations", [])}
    for c in expected_clips if expected_clips is not None else EXPECTED.get(name, []):
        if c not in clips:
            problems.append(f"{path}: no clip named {c} (has {', '.join(sorted(clips)) or 'none'})")
        elif c in LOOPS:
            check_clip_loops(doc, binary, clips[c], problems, f"{path}: clip {c}")
    for m in doc.get("materials", []):
        if m.get("doubleSided"):
            problems.append(f"{path}: material {m.get('name', '?')} is double-sided; the game culls back faces "
                            "regardless, so the model must not rely on it")
    check_motion(doc, binary, clips, name, problems, path)
    eyes = [m for m in doc.get("materials", []) if m.get("name") == "eye"]
    if eyes and not any(max(m.get("emissiveFactor", [0, 0, 0])) > 0 for m in eyes):
        problems.append(f"{path}: eye material has no emissive factor; eyes would not catch the light")
    return problems


def summary(path):
    with open(path, "rb") as f:
        doc, binary = read_glb(f.read())
    tris = sum((doc["accessors"][p["indices"]]["count"] // 3) for m in doc["meshes"] for p in m["primitives"])
    clips = [a["name"] for a in doc.get("animations", [])]
    return (f"{os.path.basename(path)}: {os.path.getsize(path) // 1024} KB, {tris} triangles, "
            f"{len(doc['skins'][0]['joints'])} joints, clips {' '.join(clips)}")


def main(paths):
    if not paths:
        print("usage: cast_check.py FILE.glb ...", file=sys.stderr)
        return 2
    bad = 0
    for p in paths:
        problems = check(p)
        for line in problems:
            print(line, file=sys.stderr)
        if problems:
            bad += 1
        else:
            print(summary(p))
    if bad:
        print(f"cast_check: {bad} of {len(paths)} files failed; fix the cast script and rebuild", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
