"""Anatomy, clothing and held things for the cast, as lofted parts over the rig."""

import math

from mathutils import Vector

from body import BACK, FRONT, MeshBuilder, Part, catmull, ellipse, lerp_keys, loft_along

X = Vector((1, 0, 0))
FWD = Vector((0, -1, 0))
UP = Vector((0, 0, 1))

SPINE = ["Hips", "Spine", "Chest", "UpperChest", "Neck"]


def noise(pos, seed, scale):
    """Cheap smooth value in [0, 1] from a position; fixed per seed."""
    x, y, z = pos.x * scale, pos.y * scale, pos.z * scale
    v = math.sin(x * 1.7 + seed) * math.sin(y * 2.3 + seed * 0.7) * math.sin(z * 1.3 + seed * 1.3)
    v += 0.5 * math.sin(x * 3.1 - z * 2.2 + seed * 2.1)
    return 0.5 + 0.35 * v


def torso_outline(p, s, inflate=0.0, segs=18):
    H, g, sh, hp = p["height"], p["girth"], p["shoulders"], p["hips"]
    belly = p["belly"]
    keys = [
        (0.00, (0.070 * hp, 0.058 * g)),
        (0.12, (0.104 * hp, 0.074 * g)),
        (0.34, (0.090 * g + 0.03 * belly, 0.063 * g + 0.05 * belly)),
        (0.55, (0.096 * g + 0.03 * belly, 0.068 * g + 0.045 * belly)),
        (0.76, (0.104 * sh, 0.072 * g)),
        (0.90, (0.110 * sh, 0.064 * g)),
        (0.96, (0.092 * sh, 0.056 * g)),
        (1.00, (0.056, 0.048)),
    ]
    rx, ry = lerp_keys(keys, s)
    bumps = [
        (BACK, 0.7, 0.18 * math.exp(-((s - 0.12) / 0.1) ** 2)),            # seat
        (FRONT, 0.8, (0.10 + 0.5 * belly) * math.exp(-((s - 0.42) / 0.16) ** 2)),  # belly
        (FRONT, 0.9, 0.12 * math.exp(-((s - 0.74) / 0.08) ** 2)),          # chest
        (BACK, 1.0, 0.10 * math.exp(-((s - 0.8) / 0.1) ** 2)),             # shoulder blades
    ]
    return ellipse(segs, (rx + inflate) * H, (ry + inflate) * H, bumps)


def torso_path(j, p):
    H = p["height"]
    bottom = j["Hips"][0] + Vector((0, 0.004 * H, -0.06 * H))
    pts = [bottom, j["Hips"][0], j["Spine"][0], j["Chest"][0], j["UpperChest"][0],
           j["UpperChest"][0] * 0.4 + j["Neck"][0] * 0.6, j["Neck"][0]]
    return pts


def arm_outline(p, s, inflate=0.0, segs=10):
    H, L = p["height"], p["limbs"]
    keys = [(0.0, 0.036), (0.18, 0.042), (0.36, 0.037), (0.52, 0.029), (0.66, 0.034), (1.0, 0.022)]
    r = lerp_keys(keys, s) * L + inflate
    return ellipse(segs, r * H, r * H * 0.9)


def leg_outline(p, s, inflate=0.0, segs=12):
    H, L, hp = p["height"], p["limbs"], p["hips"]
    keys = [(0.0, 0.078 * hp), (0.2, 0.068), (0.46, 0.044), (0.6, 0.050), (0.82, 0.036), (1.0, 0.029)]
    r = lerp_keys(keys, s) * L + inflate
    return ellipse(segs, r * H, r * H * 1.05, [(FRONT, 0.6, 0.12 * math.exp(-((s - 0.47) / 0.05) ** 2))])


def arm_path(j, side):
    # straight in along the upper arm: a bend at the shoulder would fold the rings into each other
    h, t = j[side + "UpperArm"]
    sh = j[side + "Shoulder"]
    start = h - (t - h).normalized() * (sh[1] - sh[0]).length * 0.35
    return [start, h, j[side + "LowerArm"][0], j[side + "Hand"][0]]


def leg_path(j, side, p):
    up = j[side + "UpperLeg"]
    start = up[0] + Vector((0, 0, 0.035 * p["height"]))
    return [start, up[0], up[1], j[side + "LowerLeg"][1]]


def spline_sub(pts, s0, s1, count):
    return [catmull(pts, s0 + (s1 - s0) * i / max(count - 1, 1)) for i in range(count)]


def add_tube(mb, name, mat, follow, path, count, outline_fn, side_ref=X, front_ref=FWD, s0=0.0, s1=1.0,
             cap=(True, True), jagged=0.0, seed=0, colors=None, rigid=None):
    part = Part(name, mat, follow, rigid)
    part.cap, part.jagged, part.seed, part.colors = cap, jagged, seed, colors
    pts = spline_sub(path, s0, s1, max(len(path) * 3, 8))
    loft_along(part, pts, count, side_ref, front_ref, lambda s: outline_fn(s0 + (s1 - s0) * s))
    mb.add(part)
    return part


def skin_colors(base_tint, seed):
    def fn(ri, pi, pos):
        n = noise(pos, seed, 14.0)
        k = 0.93 + 0.08 * n
        return tuple(min(1.0, c * k) for c in base_tint)
    return fn


def cloth_colors(seed, grime=0.35, blood=0.0, bottom=None):
    """Mottled wear, darker toward a hem, and optional blood blotches."""
    def fn(ri, pi, pos):
        n = noise(pos, seed, 9.0)
        k = 1.0 - grime * (n - 0.3)
        if bottom is not None and pos.z < bottom + 0.35:
            k *= 0.75 + 0.25 * max(0.0, (pos.z - bottom) / 0.35)
        c = [k, k, k]
        if blood > 0:
            b = noise(pos, seed + 17, 6.0)
            if b > 1.0 - blood:
                f = min(1.0, (b - (1.0 - blood)) * 6.0)
                c = [k * (1 - f) + 0.55 * f, k * (1 - f) + 0.04 * f, k * (1 - f) + 0.04 * f]
        return tuple(max(0.05, min(1.0, v)) for v in c)
    return fn


def build_body(j, p, look):
    """The naked body and head; look picks which limbs exist and the skin tint."""
    H = p["height"]
    mb = MeshBuilder(j)
    tint = look.get("tint", (1.0, 1.0, 1.0))
    seed = look.get("seed", 1)
    skin = skin_colors(tint, seed)
    tp = torso_path(j, p)
    add_tube(mb, "torso", "skin", SPINE + ["LeftShoulder", "RightShoulder", "LeftUpperLeg", "RightUpperLeg"],
             tp, 16, lambda s: torso_outline(p, s), colors=skin)
    neck = [j["UpperChest"][0] * 0.5 + j["UpperChest"][1] * 0.5, j["Neck"][0], j["Neck"][1],
            j["Head"][0] + Vector((0, 0, 0.03 * H))]
    add_tube(mb, "neck", "skin", ["UpperChest", "Neck", "Head"], neck, 6,
             lambda s: ellipse(10, (0.037 - 0.005 * s) * H * p["girth"] ** 0.5, 0.036 * H), colors=skin)
    head(mb, j, p, look, skin)
    for side in ("Left", "Right"):
        if side in look.get("no_arm", ()):
            stump(mb, j, p, side, skin)
        else:
            arm(mb, j, p, side, skin)
        leg(mb, j, p, side, skin)
        shoe = look.get("shoes")
        foot(mb, j, p, side, shoe or "skin", cloth_colors(seed + 9, 0.3) if shoe else skin, 0.003 if shoe else 0.0)
    return mb


def head(mb, j, p, look, colors):
    H, hs = p["height"], p["head"]
    h0, h1 = j["Head"]
    base = h0 + Vector((0, 0.006 * H, -0.012 * H))
    top = h1 + Vector((0, 0.012 * H, 0.0))
    path = [base, base * 0.5 + top * 0.5 + Vector((0, 0.004 * H, 0)), top]

    def outline(s):
        keys = [(0.0, (0.040, 0.044)), (0.16, (0.052, 0.060)), (0.42, (0.062, 0.070)),
                (0.64, (0.068, 0.074)), (0.82, (0.064, 0.069)), (0.92, (0.052, 0.057)),
                (0.97, (0.034, 0.038)), (1.0, (0.012, 0.013))]
        rx, ry = lerp_keys(keys, s)
        bumps = [
            (FRONT, 0.22, 0.30 * math.exp(-((s - 0.47) / 0.08) ** 2)),   # nose
            (FRONT, 0.55, 0.16 * math.exp(-((s - 0.14) / 0.06) ** 2)),   # chin
            (FRONT, 0.5, 0.04 * math.exp(-((s - 0.68) / 0.07) ** 2)),    # brow
            (BACK, 1.0, 0.10 * math.exp(-((s - 0.6) / 0.2) ** 2)),       # skull
        ]
        return ellipse(16, rx * H * hs, ry * H * hs, bumps)

    eye_z = base.z + (top.z - base.z) * 0.58

    mouth = Vector((0, base.y - 0.066 * H * hs, base.z + (top.z - base.z) * 0.27))

    def head_colors(ri, pi, pos):
        c = colors(ri, pi, pos)
        dm = Vector(((pos.x - mouth.x) / (0.024 * H * hs), 0, (pos.z - mouth.z) / (0.007 * H * hs)))
        if pos.y < mouth.y + 0.03 * H and dm.length < 1.0:
            k = 0.35 + 0.65 * dm.length
            c = (c[0] * (0.25 + 0.75 * k) + 0.1 * (1 - k), c[1] * k, c[2] * k)
        for s in (1, -1):
            e = Vector((s * 0.030 * H * hs, base.y - 0.062 * H * hs, eye_z))
            d = (pos - e).length / (0.02 * H * hs)
            if d < 1.0:
                k = 0.45 + 0.55 * d
                c = tuple(v * k for v in c)
        return c

    add_tube(mb, "head", "skin", [], path, 17, outline, colors=head_colors, rigid={"Head": 1.0})
    for s in (1, -1):
        ear = Vector((s * 0.066 * H * hs, base.y + 0.008 * H, eye_z - 0.012 * H * hs))
        sphere(mb, "ear", "skin", {"Head": 1.0}, ear, 0.02 * H * hs, 8, squash=(0.35, 0.7, 1.2))
    if look.get("eyes", True):
        for s in (1, -1):
            e = Vector((s * 0.030 * H * hs, base.y - 0.063 * H * hs, eye_z))
            sphere(mb, "eye", look.get("eye_mat", "eye"), {"Head": 1.0}, e, 0.0085 * H * hs, 8)


def sphere(mb, name, mat, rigid, centre, r, segs, squash=(1.0, 1.0, 1.0)):
    part = Part(name, mat, [], rigid)
    n = max(segs // 2 + 1, 4)
    for i in range(1, n - 1):
        a = math.pi * i / (n - 1)
        z = -math.cos(a) * r * squash[2]
        rr = math.sin(a) * r
        part.rings.append((centre + Vector((0, 0, z)), X, FWD,
                           ellipse(segs, rr * squash[0], rr * squash[1])))
    mb.add(part)


def arm(mb, j, p, side, colors):
    path = arm_path(j, side)
    add_tube(mb, side + "arm", "skin", [side + "Shoulder", side + "UpperArm", side + "LowerArm", side + "Hand",
                                       "UpperChest"], path, 14, lambda s: arm_outline(p, s), front_ref=FWD,
             colors=colors)
    hand(mb, j, p, side, colors)


def stump(mb, j, p, side, colors):
    path = arm_path(j, side)
    add_tube(mb, side + "stump", "skin", [side + "Shoulder", side + "UpperArm", "UpperChest"], path, 5,
             lambda s: arm_outline(p, s), s1=0.22, colors=wound_colors(colors))


def wound_colors(colors):
    def fn(ri, pi, pos):
        c = colors(ri, pi, pos)
        return (c[0] * 0.6, c[1] * 0.15, c[2] * 0.15) if ri >= 3 else c
    return fn


def hand(mb, j, p, side, colors):
    H, L = p["height"], p["limbs"]
    w0, w1 = j[side + "Hand"]
    d = (w1 - w0)
    path = [w0 - d * 0.1, w0 + d * 0.35, w0 + d * 0.8, w0 + d * 1.05]
    s = 1 if side == "Left" else -1

    def outline(t):
        w = lerp_keys([(0.0, 0.024), (0.35, 0.034), (0.8, 0.030), (1.0, 0.014)], t)
        th = lerp_keys([(0.0, 0.019), (0.35, 0.015), (1.0, 0.008)], t)
        return ellipse(10, th * H * L ** 0.5, w * H * L ** 0.5)

    add_tube(mb, side + "hand", "skin", [side + "Hand", side + "LowerArm"], path, 7, outline, side_ref=X,
             front_ref=FWD, colors=colors)
    thumb = [w0 + d * 0.1 + FWD * 0.02 * H, w0 + d * 0.35 + FWD * 0.034 * H + X * s * 0.004 * H,
             w0 + d * 0.55 + FWD * 0.036 * H]
    add_tube(mb, side + "thumb", "skin", [side + "Hand"], thumb, 4,
             lambda t: ellipse(6, 0.009 * H * L ** 0.5, 0.009 * H * L ** 0.5), side_ref=X, front_ref=UP,
             colors=colors)


def leg(mb, j, p, side, colors):
    add_tube(mb, side + "leg", "skin", ["Hips", side + "UpperLeg", side + "LowerLeg", side + "Foot"],
             leg_path(j, side, p), 14, lambda s: leg_outline(p, s), colors=colors)


def foot(mb, j, p, side, mat, colors, inflate=0.0):
    H = p["height"]
    an = j[side + "Foot"][0]
    ball = j[side + "Toes"][0]
    tip = j[side + "Toes"][1]
    i = inflate
    pts = [Vector((an.x, an.y + 0.034 * H, 0.03 * H)), Vector((an.x, an.y, 0.036 * H)),
           Vector((an.x, (an.y + ball.y) / 2, 0.028 * H)), Vector((ball.x, ball.y, 0.018 * H)),
           Vector((tip.x, tip.y - 0.012 * H, 0.013 * H))]

    def outline(t):
        w = lerp_keys([(0.0, 0.026), (0.3, 0.030), (0.7, 0.036), (1.0, 0.020)], t) + i
        h = lerp_keys([(0.0, 0.028), (0.2, 0.036), (0.55, 0.026), (0.8, 0.018), (1.0, 0.010)], t) + i * 0.7
        return ellipse(10, w * H, h * H, [(BACK, 0.8, -0.05)])

    add_tube(mb, side + "foot", mat, [side + "LowerLeg", side + "Foot", side + "Toes"], pts, 8, outline,
             side_ref=X, front_ref=UP, colors=colors)


# ---------------------------------------------------------------- clothing

def shirt(mb, j, p, mat, s0, s1, inflate, jag=0.0, seed=3, colors=None, sleeves=(0.0, 0.45), no_arm=()):
    tp = torso_path(j, p)
    add_tube(mb, "shirt", mat, SPINE + ["LeftShoulder", "RightShoulder", "LeftUpperLeg", "RightUpperLeg"], tp,
             max(4, int(16 * (s1 - s0)) + 1), lambda s: torso_outline(p, s, inflate), s0=s0, s1=s1,
             cap=(False, True), jagged=-jag, seed=seed, colors=colors)
    if sleeves:
        for side in ("Left", "Right"):
            a0, a1 = sleeves
            if side in no_arm:
                a1 = min(a1, 0.2)
            add_tube(mb, side + "sleeve", mat, [side + "Shoulder", side + "UpperArm", side + "LowerArm",
                                                "UpperChest"], arm_path(j, side),
                     max(4, int(14 * (a1 - a0)) + 2), lambda s: arm_outline(p, s, inflate * 0.9),
                     s0=a0, s1=a1, cap=(True, False), jagged=jag * 0.6, seed=seed + (1 if side == "Left" else 2),
                     colors=colors)


def trousers(mb, j, p, mat, s1, inflate, jag=0.0, seed=5, colors=None):
    for side in ("Left", "Right"):
        add_tube(mb, side + "trouser", mat, ["Hips", side + "UpperLeg", side + "LowerLeg", side + "Foot"],
                 leg_path(j, side, p), max(4, int(14 * s1) + 1), lambda s: leg_outline(p, s, inflate),
                 s1=s1, cap=(False, False), jagged=-jag, seed=seed + (1 if side == "Left" else 0), colors=colors)
    # a short seat joining both legs under the shirt
    tp = torso_path(j, p)
    add_tube(mb, "seat", mat, ["Hips", "Spine", "LeftUpperLeg", "RightUpperLeg"], tp, 4,
             lambda s: torso_outline(p, s, inflate * 1.1), s0=0.0, s1=0.4, cap=(True, False), colors=colors)


def skirt(mb, j, p, mat, top_s, hem_z, flare, inflate, jag=0.0, seed=7, colors=None, leg_follow=1.0,
          open_front=False):
    """A dress, coat or apron skirt: from the torso down to hem_z, widening by flare."""
    H = p["height"]
    tp = torso_path(j, p)
    top = catmull(tp, top_s)
    bottom = Vector((0, top.y + 0.01 * H, hem_z))
    path = [top, catmull(tp, max(top_s - 0.15, 0.0)), (top + bottom) * 0.5, bottom]
    t_out = torso_outline(p, top_s, inflate)
    base = torso_outline(p, 0.12, inflate)

    def outline(s):
        f = min(1.0, s * 1.8)
        pts = []
        for (ax, ay), (bx, by) in zip(t_out, base):
            x = ax + (bx * (1 + flare * s) - ax) * f
            y = ay + (by * (1 + flare * 1.2 * s) - ay) * f
            pts.append((x, y))
        return pts

    part = Part("skirt", mat, ["Hips"])
    part.cap, part.jagged, part.seed, part.colors = (False, False), -jag, seed, colors
    pts = spline_sub(path, 0.0, 1.0, 10)
    loft_along(part, pts, 9, X, FWD, outline)
    start = len(mb.verts)
    mb.add(part)
    # hips carry the skirt; the legs pull its lower half a little
    hips_z = j["Hips"][0].z
    for i in range(start, len(mb.verts)):
        v = mb.verts[i]
        # the legs take over quickly below the hips, or the knees push through the cloth
        k = math.sqrt(max(0.0, min(1.0, (hips_z - v.z) / max(hips_z - hem_z, 0.01)))) * leg_follow
        half = max(abs(j["LeftUpperLeg"][0].x) * 1.6, 0.01)
        left = 0.5 + 0.5 * max(-1.0, min(1.0, v.x / half))
        w = {"Hips": 1.0 - k}
        for side, share in (("Left", left), ("Right", 1.0 - left)):
            if k * share > 0.01:
                w[side + "UpperLeg"] = k * share * 0.5
                w[side + "LowerLeg"] = k * share * 0.5
        tot = sum(w.values())
        w = {b: x / tot for b, x in w.items()}
        if v.z > j["Spine"][0].z:
            w = {"Spine": 1.0}
        mb.weights[i] = w


def apron(mb, j, p, mat, top_s, hem_z, colors=None):
    """A bib apron: a curved sheet over the front of the torso and down the thighs."""
    H = p["height"]
    tp = torso_path(j, p)
    part = Part("apron", mat, SPINE + ["LeftUpperLeg", "RightUpperLeg"])
    part.cap, part.colors = (True, True), colors
    top = catmull(tp, top_s)
    rings = []
    zs = [top.z - (top.z - hem_z) * i / 9 for i in range(10)]
    for z in zs:
        s = max(0.0, min(1.0, (z - tp[0].z) / (tp[-1].z - tp[0].z)))
        if z < tp[0].z:
            s = 0.12
        outline = torso_outline(p, max(s, 0.12), 0.014)
        front = [(u, v) for (u, v) in outline if v > 0]
        front.sort(key=lambda uv: uv[0])
        # a narrow bib over the chest widening to a full skirt at the waist
        wid = 0.55 + 0.4 * max(0.0, min(1.0, (j["Chest"][0].z - z) / max(j["Chest"][0].z - j["Spine"][0].z, 0.01)))
        pts = [(u * wid, v + 0.004 * H) for u, v in front]
        back = [(u * wid * 0.98, v - 0.004 * H) for u, v in reversed(front)]
        rings.append((Vector((0, 0, z)), X, FWD, pts + back))
    n = min(len(r[3]) for r in rings)
    rings = [(c, sd, fr, ol[:n // 2] + ol[len(ol) - (n - n // 2):]) for c, sd, fr, ol in rings]
    part.rings = rings
    mb.add(part)


def hood(mb, j, p, mat, colors=None):
    H, hs = p["height"], p["head"]
    h0, h1 = j["Head"]
    c = h0 * 0.45 + h1 * 0.55 + Vector((0, 0.016 * H, 0))
    part = Part("hood", mat, [], {"Head": 0.8, "Neck": 0.2})
    part.colors = colors
    for i in range(9):
        a = math.pi * (0.12 + 0.8 * i / 8)
        z = math.cos(a) * 0.088 * H * hs
        r = math.sin(a) * 0.082 * H * hs + 0.006 * H
        pts = []
        for k in range(14):
            t = math.pi * (-0.15 + 1.3 * k / 13)
            pts.append((r * math.cos(t), r * math.sin(t) * 1.08))
        rings_pts = pts + [(x * 0.9, y * 0.9) for x, y in reversed(pts)]
        part.rings.append((c + Vector((0, 0, -z)), X, -FWD, rings_pts))
    mb.add(part)


def cap(mb, j, p, mat, colors=None):
    H, hs = p["height"], p["head"]
    h0, h1 = j["Head"]
    c = h0 * 0.3 + h1 * 0.7 + Vector((0, 0.008 * H, 0))
    part = Part("cap", mat, [], {"Head": 1.0})
    part.colors = colors
    for i in range(6):
        a = math.pi * 0.5 * (1 - i / 5)
        r = math.cos(a) * 0.070 * H * hs + 0.004 * H
        part.rings.append((c + Vector((0, 0, math.sin(math.pi * 0.5 * i / 5) * 0.0 + (0.05 - 0.05 * i / 5) * H * hs)),
                           X, FWD, ellipse(14, max(r, 0.004 * H), max(r, 0.004 * H) * 1.08)))
    part.rings.reverse()
    part.cap = (True, False)
    mb.add(part)
    brim = Part("brim", mat, [], {"Head": 1.0})
    brim.colors = colors
    bc = c + Vector((0, -0.07 * H * hs, 0.002 * H))
    for dz in (0.004 * H, -0.004 * H):
        brim.rings.append((bc + Vector((0, 0, dz)), X, FWD, ellipse(10, 0.06 * H * hs, 0.045 * H * hs)))
    mb.add(brim)


def mask(mb, j, p, mat, colors=None):
    H, hs = p["height"], p["head"]
    h0, h1 = j["Head"]
    part = Part("mask", mat, [], {"Head": 1.0})
    part.colors = colors
    for i in range(8):
        t = i / 7
        z = h0.z + (0.02 + 0.105 * t) * H * hs
        rx = (0.060 + 0.018 * math.sin(math.pi * min(1, t * 1.2))) * H * hs
        ry = (0.072 + 0.012 * math.sin(math.pi * t)) * H * hs
        pts = []
        for k in range(12):
            a = math.pi * (1.08 + 0.84 * k / 11)
            pts.append((rx * math.cos(a), ry * math.sin(a) - 0.004 * H))
        back = [(x * 0.92, y * 0.9) for x, y in reversed(pts)]
        part.rings.append((Vector((0, h0.y + 0.006 * H, z)), X, -FWD, pts + back))
    mb.add(part)


def bun(mb, j, p, mat):
    H, hs = p["height"], p["head"]
    h0, h1 = j["Head"]
    sphere(mb, "hair", mat, {"Head": 1.0}, h1 + Vector((0, 0.05 * H * hs, -0.008 * H)), 0.036 * H * hs, 10)
    hair(mb, j, p, mat)


def hair(mb, j, p, mat, colors=None):
    """Short hair pulled back over the skull, clear of the face."""
    H, hs = p["height"], p["head"]
    h0, h1 = j["Head"]
    part = Part("hairshell", mat, [], {"Head": 1.0})
    part.colors = colors
    c = h0 * 0.25 + h1 * 0.75 + Vector((0, 0.014 * H, -0.01 * H))
    # down the back of the head too; the front is tucked in under the skin there
    for i in range(-3, 6):
        a = math.pi * 0.5 * i / 5
        r = math.cos(a) * 0.074 * H * hs + 0.005 * H
        tuck = -0.12 - 0.3 * max(0, -i)
        part.rings.append((c + Vector((0, 0, math.sin(a) * 0.055 * H * hs)), X, FWD,
                           ellipse(14, r, r * 1.12, [(FRONT, 0.9, tuck)])))
    part.cap = (True, True)
    mb.add(part)


def box(mb, name, mat, rigid, centre, size, axis_fwd=FWD, colors=None):
    """A bevelled block, long side along axis_fwd."""
    part = Part(name, mat, [], rigid)
    part.colors = colors
    sx, sy, sz = size
    f = axis_fwd.normalized()
    for k in range(4):
        t = -0.5 + k / 3
        shrink = 0.85 if k in (0, 3) else 1.0
        pts = []
        for a in range(8):
            ang = math.pi / 4 * a + math.pi / 8
            u, v = math.cos(ang), math.sin(ang)
            u = math.copysign(min(1, abs(u) * 1.3), u)
            v = math.copysign(min(1, abs(v) * 1.3), v)
            pts.append((u * sx * 0.5 * shrink, v * sz * 0.5 * shrink))
        part.rings.append((centre + f * (t * sy), X, UP, pts))
    mb.add(part)


def cleaver(mb, j, p):
    g = j["Weapon"][0]
    H = p["height"]
    w = {"Weapon": 1.0}
    box(mb, "cleaverhandle", "wood", w, g + FWD * 0.01 * H, (0.016 * H, 0.07 * H, 0.02 * H))
    box(mb, "cleaverblade", "metal", w, g + FWD * 0.12 * H + UP * -0.025 * H, (0.006 * H, 0.15 * H, 0.07 * H),
        colors=cloth_colors(31, 0.3, 0.35))


def rifle(mb, j, p, torch=False):
    g = j["Weapon"][0]
    H = p["height"]
    w = {"Weapon": 1.0}
    box(mb, "stock", "wood", w, g + FWD * -0.11 * H + UP * -0.012 * H, (0.022 * H, 0.17 * H, 0.05 * H))
    box(mb, "receiver", "gunmetal", w, g + FWD * 0.03 * H + UP * 0.01 * H, (0.024 * H, 0.13 * H, 0.035 * H))
    box(mb, "forend", "wood", w, g + FWD * 0.145 * H, (0.024 * H, 0.12 * H, 0.03 * H))
    box(mb, "barrel", "gunmetal", w, g + FWD * 0.28 * H + UP * 0.014 * H, (0.011 * H, 0.2 * H, 0.011 * H))
    if torch:
        box(mb, "torch", "gunmetal", w, g + FWD * 0.2 * H + UP * -0.012 * H + X * 0.016 * H,
            (0.016 * H, 0.07 * H, 0.016 * H))
        box(mb, "lens", "lamp", w, g + FWD * 0.237 * H + UP * -0.012 * H + X * 0.016 * H,
            (0.013 * H, 0.004 * H, 0.013 * H))


def club(mb, j, p):
    g = j["Weapon"][0]
    H = p["height"]
    part = Part("club", "wood", [], {"Weapon": 1.0})
    part.colors = cloth_colors(41, 0.5, 0.2)
    # carried hanging, the heavy end forward and down
    d = (FWD * math.cos(math.radians(55)) - UP * math.sin(math.radians(55))).normalized()
    for k in range(7):
        t = k / 6
        r = (0.011 + 0.016 * t * t) * H
        part.rings.append((g + d * ((-0.05 + 0.36 * t) * H), X, d.cross(X).normalized(), ellipse(8, r, r)))
    mb.add(part)
