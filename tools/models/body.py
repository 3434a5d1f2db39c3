"""Organic bodies lofted as smooth rings along the rig, with computed skin weights.

Every part is a loft: a list of rings (centre, side axis, front axis, 2D outline) joined into a
closed surface with rounded end caps. Weights come from the distance of each vertex to the bones a
part may follow (inverse fourth power, the four largest kept, normalised).
"""

import math
import random


MAX_INFLUENCES = 4


def seg_dist(p, a, b):
    ab = b - a
    t = 0.0 if ab.length_squared == 0 else max(0.0, min(1.0, (p - a).dot(ab) / ab.length_squared))
    return (p - (a + ab * t)).length


def ellipse(n, rx, ry, bumps=(), phase=0.0):
    """Outline points (u, v): u along the side axis, v along the front axis.

    bumps: (angle, width, amount) pushing the outline out around an angle (0 = side, pi/2 = front).
    """
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        r = 1.0
        for ang, w, amt in bumps:
            d = math.atan2(math.sin(a - ang), math.cos(a - ang))
            r += amt * math.exp(-(d / w) ** 2)
        pts.append((rx * r * math.cos(a), ry * r * math.sin(a)))
    return pts


FRONT = math.pi / 2
BACK = -math.pi / 2


def limit(ws):
    """The four strongest influences, tiny ones dropped, summing to one."""
    best = sorted(ws.items(), key=lambda kv: (-kv[1], kv[0]))[:MAX_INFLUENCES]
    tot = sum(w for _, w in best)
    if tot <= 0:
        raise ValueError(f"a vertex has no weight on any bone ({ws})")
    best = [(b, w / tot) for b, w in best if w / tot > 0.01]
    tot = sum(w for _, w in best)
    return {b: w / tot for b, w in best}


def outline_area(pts):
    """Signed area of a closed 2D outline: positive when it turns from side to front."""
    return 0.5 * sum(u0 * v1 - u1 * v0 for (u0, v0), (u1, v1) in zip(pts, pts[1:] + pts[:1]))


class Part:
    def __init__(self, name, material, follow, rigid=None):
        self.name = name
        self.material = material
        self.follow = follow          # bones this part may bend with
        self.rigid = rigid            # {bone: weight} for parts that never bend
        self.rings = []               # (centre, side, front, outline)
        self.colors = None            # per ring: callable (ring index, point index, position) -> rgb
        self.cap = (True, True)
        self.jagged = 0.0             # tear depth of the last ring
        self.seed = 0


class MeshBuilder:
    def __init__(self, joints):
        self.j = joints
        self.verts, self.faces, self.face_mat = [], [], []
        self.weights, self.colors = [], []
        self.materials = []

    def mat_index(self, name):
        if name not in self.materials:
            self.materials.append(name)
        return self.materials.index(name)

    def weight(self, part, pos):
        if part.rigid:
            return dict(part.rigid)
        ws = {}
        for b in part.follow:
            h, t = self.j[b]
            d = seg_dist(pos, h, t) + 0.012
            ws[b] = 1.0 / d ** 4
        return limit(ws)

    def add(self, part):
        rings = part.rings
        n = len(rings[0][3])
        mi = self.mat_index(part.material)
        rng = random.Random(part.seed)
        base = len(self.verts)
        cents = [r[0] for r in rings]
        for ri, (c, side, front, outline) in enumerate(rings):
            tangent = (cents[min(ri + 1, len(cents) - 1)] - cents[max(ri - 1, 0)]).normalized()
            for pi, (u, v) in enumerate(outline):
                pos = c + side * u + front * v
                if part.jagged and ri == len(rings) - 1:
                    pos = pos + tangent * (part.jagged * rng.random())
                self.verts.append(pos)
                self.weights.append(self.weight(part, pos))
                col = part.colors(ri, pi, pos) if part.colors else (1.0, 1.0, 1.0)
                self.colors.append(col)
        # counter-clockwise seen from outside: that depends on which way the outline turns (side to
        # front for an ellipse, the other way for some shells) and on whether it runs with the loft
        c0, side0, front0 = rings[0][0], rings[0][1], rings[0][2]
        along = (cents[-1] - cents[0]).normalized()
        flip = (side0.cross(front0).dot(along) < 0) != (outline_area(rings[0][3]) > 0)
        for ri in range(len(rings) - 1):
            for k in range(n):
                a = base + ri * n + k
                b = base + ri * n + (k + 1) % n
                c = b + n
                d = a + n
                self.faces.append((a, d, c, b) if not flip else (a, b, c, d))
                self.face_mat.append(mi)
        for end, ri in ((0, 0), (1, len(rings) - 1)):
            if not part.cap[end]:
                continue
            c = rings[ri][0]
            ring = [base + ri * n + k for k in range(n)]
            pts = [self.verts[i] for i in ring]
            radius = sum((q - c).length for q in pts) / n
            out = -along if end == 0 else along
            pole = c + out * radius * 0.35
            pi_ = len(self.verts)
            self.verts.append(pole)
            self.weights.append(self.weight(part, pole))
            self.colors.append(self.colors[ring[0]])
            for k in range(n):
                a, b = ring[k], ring[(k + 1) % n]
                tri = (a, b, pi_) if (end == 0) != flip else (b, a, pi_)
                self.faces.append(tri)
                self.face_mat.append(mi)

    def triangles(self):
        return sum(1 if len(f) == 3 else 2 for f in self.faces)


def catmull(pts, t):
    """Point on a Catmull-Rom spline through pts, t in [0, 1]."""
    n = len(pts) - 1
    x = t * n
    i = min(int(x), n - 1)
    f = x - i
    p0 = pts[max(i - 1, 0)]
    p1, p2 = pts[i], pts[i + 1]
    p3 = pts[min(i + 2, n)]
    f2, f3 = f * f, f * f * f
    return (p1 * 2 + (p2 - p0) * f + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * f2 + (p1 * 3 - p0 - p2 * 3 + p3) * f3) * 0.5


def lerp_keys(keys, t):
    """keys: [(t, value)], values numbers or tuples; a smooth curve through them (Hermite with
    centred slopes), so profiles swell and taper without steps."""
    if t <= keys[0][0]:
        return keys[0][1]
    if t >= keys[-1][0]:
        return keys[-1][1]
    tup = isinstance(keys[0][1], tuple)
    vals = [k[1] if tup else (k[1],) for k in keys]
    ts = [k[0] for k in keys]
    i = max(i for i in range(len(ts) - 1) if ts[i] <= t)
    t0, t1 = ts[i], ts[i + 1]
    h = t1 - t0
    f = (t - t0) / h

    def slope(k):
        a, b = max(k - 1, 0), min(k + 1, len(ts) - 1)
        return [(vb - va) / (ts[b] - ts[a]) for va, vb in zip(vals[a], vals[b])]
    m0, m1 = slope(i), slope(i + 1)
    h00, h10, h01, h11 = 2 * f ** 3 - 3 * f ** 2 + 1, f ** 3 - 2 * f ** 2 + f, -2 * f ** 3 + 3 * f ** 2, f ** 3 - f ** 2
    out = tuple(h00 * a + h10 * h * ma + h01 * b + h11 * h * mb
                for a, b, ma, mb in zip(vals[i], vals[i + 1], m0, m1))
    return out if tup else out[0]


def loft_along(part, path_pts, count, side_ref, front_ref, outline_fn):
    """Rings spaced along a spline; outline_fn(s) gives the 2D outline at fraction s."""
    for i in range(count):
        s = i / (count - 1)
        c = catmull(path_pts, s)
        a = catmull(path_pts, max(s - 0.02, 0.0))
        b = catmull(path_pts, min(s + 0.02, 1.0))
        tng = (b - a).normalized()
        side = (side_ref - tng * side_ref.dot(tng)).normalized()
        front = tng.cross(side)
        if front.dot(front_ref) < 0:
            front = -front
        part.rings.append((c, side, front, outline_fn(s)))
    return part
