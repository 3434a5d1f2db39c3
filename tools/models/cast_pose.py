"""Posing the rig in plain terms: rotations in the character's own axes, two-bone reaches, planted feet.

A bone's rotation q is expressed in the armature's rest axes and applied in its parent's posed
frame, so "bend the spine forward" is a turn about X whatever the bone's own roll. For Blender the
pose-bone quaternion is that rotation conjugated into the bone's rest frame.
"""

import math

from mathutils import Euler, Matrix, Quaternion, Vector

from rig import BONES, PARENT

def rot(x=0.0, y=0.0, z=0.0):
    """Degrees about the character's X (left), Y (back) and Z (up) axes, in that order."""
    return Euler((math.radians(x), math.radians(y), math.radians(z)), "XYZ").to_quaternion()


def side_sign(name):
    return -1.0 if name.startswith("Right") else 1.0


def mirror_rot(name, x, y, z):
    """The same gesture on either side: turns about Y and Z flip for the right."""
    s = side_sign(name)
    return rot(x, y * s, z * s)


def frame(d, pole):
    x = d.normalized()
    y = (pole - x * pole.dot(x))
    if y.length < 1e-6:
        y = Vector((0, 0, 1)) if abs(x.z) < 0.9 else Vector((0, 1, 0))
        y = y - x * y.dot(x)
    y.normalize()
    z = x.cross(y)
    return Matrix((x, y, z)).transposed()


class Poser:
    def __init__(self, joints, rest_rot):
        self.j = joints
        self.rest_rot = rest_rot  # bone -> Quaternion, the bone's rest orientation in armature space
        self.reset()

    def reset(self):
        self.q = {b: Quaternion() for b, _ in BONES}
        self.offset = Vector((0, 0, 0))
        self._cache = None
        self.hold_weight = 1.0  # how far held poses (gun, fists) override the arms' own

    overreach = 0.0  # the furthest a reach fell short of its target, metres, since the last clear

    def set(self, bone, q):
        self.q[bone] = q
        self._cache = None

    def turn(self, bone, q):
        """Add a turn on top of what the bone already has."""
        self.q[bone] = q @ self.q[bone]
        self._cache = None

    def solve(self):
        if self._cache is None:
            D, P = {}, {}
            for b, parent in BONES:
                h = self.j[b][0]
                if parent is None:
                    D[b] = self.q[b]
                    P[b] = h + self.offset
                else:
                    D[b] = D[parent] @ self.q[b]
                    P[b] = P[parent] + D[parent] @ (h - self.j[parent][0])
            self._cache = (D, P)
        return self._cache

    def world(self, bone):
        D, P = self.solve()
        return D[bone], P[bone]

    def point(self, bone, rest_point):
        """Where a point fixed to a bone (given in rest space) is now."""
        D, P = self.world(bone)
        return P + D @ (rest_point - self.j[bone][0])

    def set_world(self, bone, Dw):
        parent = PARENT[bone]
        Dp = self.world(parent)[0] if parent else Quaternion()
        self.set(bone, Dp.inverted() @ Dw)

    def reach(self, upper, lower, target, pole):
        """Turn upper and lower so lower's tail lands on target, bending toward pole (world)."""
        h0, h1 = self.j[upper]
        _, l1 = self.j[lower]
        L1, L2 = (h1 - h0).length, (l1 - h1).length
        base = self.world(upper)[1]
        d = target - base
        Poser.overreach = max(Poser.overreach, d.length - (L1 + L2))
        dist = max(min(d.length, (L1 + L2) * 0.9995), abs(L1 - L2) + 1e-4)
        dn = d.normalized()
        a = (L1 * L1 - L2 * L2 + dist * dist) / (2 * dist)
        h = math.sqrt(max(L1 * L1 - a * a, 0.0))
        bend = pole - dn * pole.dot(dn)
        bend = bend.normalized() if bend.length > 1e-6 else Vector((0, -1, 0))
        mid = base + dn * a + bend * h
        end = base + dn * dist
        rest_pole = self.rest_pole(upper)
        Fr_u = frame(h1 - h0, rest_pole)
        Fd_u = frame(mid - base, bend)
        self.set_world(upper, (Fd_u @ Fr_u.inverted()).to_quaternion())
        Fr_l = frame(l1 - h1, rest_pole)
        Fd_l = frame(end - mid, bend)
        self.set_world(lower, (Fd_l @ Fr_l.inverted()).to_quaternion())

    def rest_pole(self, upper):
        # the rest chain is nearly straight; its joint points along the bend it allows
        if "Leg" in upper:
            return Vector((0, -1, 0))
        return Vector((0, 1, 0.2))

    def basis(self, bone):
        """The Blender pose-bone rotation for this bone."""
        R = self.rest_rot[bone]
        return R.inverted() @ self.q[bone] @ R

    def basis_location(self):
        return self.rest_rot["Hips"].inverted() @ self.offset
