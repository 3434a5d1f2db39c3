"""The cast's clips: gaits solved with planted feet, everything else keyed as poses in time.

A clip is (name, seconds, loops, fn(t, poser, style)). Looping clips are periodic in t, so their
first and last keys are the same pose. Nothing moves the character's origin: gaits run in place
at the speed their stride implies (stride / (stance * period)).
"""

import math

from mathutils import Vector

from cast_pose import mirror_rot, rot


# from the rest A down to arms hanging by the sides, about 11 degrees out from vertical
ARM_HANG = 27.0


def smoothstep(a, b, x):
    t = max(0.0, min(1.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def posture(P, st, weight=1.0):
    """The character's carriage: a hunch bends the back and lifts the head to look ahead."""
    h = st.get("hunch", 0.0) * weight
    if h:
        P.turn("Spine", rot(h * 0.30))
        P.turn("Chest", rot(h * 0.35))
        P.turn("UpperChest", rot(h * 0.25))
        P.turn("Neck", rot(-h * 0.35))
        P.turn("Head", rot(-h * 0.3))


def hang_arm(P, side, x, y, z):
    """The upper arm's turn, with the forward bend of the chest taken back out, so x = 0 hangs
    plumb however far the back is hunched or leans into a run."""
    up = P.world("UpperChest")[0] @ Vector((0.0, 0.0, 1.0))
    pitch = math.degrees(math.atan2(-up.y, up.z))
    P.set(side + "UpperArm", rot(-pitch) @ mirror_rot(side + "UpperArm", x, y + ARM_HANG, z))


def plant_feet(P, st, left=(0, 0, 0), right=(0, 0, 0), pitch=(0.0, 0.0), toes=(0.0, 0.0)):
    """Legs reach for ankle targets (offsets in metres from the rest ankle), feet kept level."""
    for (side, off), p, tz in zip((("Left", left), ("Right", right)), pitch, toes):
        an = P.j[side + "Foot"][0]
        target = an + Vector(off)
        s = 1.0 if side == "Left" else -1.0
        P.reach(side + "UpperLeg", side + "LowerLeg", target, Vector((0.12 * s, -1.0, 0.0)))
        P.set_world(side + "Foot", rot(p))
        P.set(side + "Toes", rot(tz))


def soft_min(a, b, k):
    """min(a, b) with its corner rounded over k, so the hips do not jolt where the limit takes over."""
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k / 4


def hips_height(P, base, sway, offs):
    """The hips' vertical offset: the gait's own bob and drop, lowered further wherever a long
    stride would take a foot out of its leg's reach (most at the ends of the stance, as in a real
    walk), so the planted feet stay where they are."""
    z = base
    for side, off in zip(("Left", "Right"), offs):
        hip, knee = P.j[side + "UpperLeg"]
        ankle = P.j[side + "LowerLeg"][1]
        leg = 0.97 * ((knee - hip).length + (ankle - knee).length)
        target = P.j[side + "Foot"][0] + Vector(off)
        flat = (target.x - hip.x - sway) ** 2 + (target.y - hip.y) ** 2
        z = soft_min(z, target.z + math.sqrt(max(leg * leg - flat, 0.0)) - hip.z, 0.02)
    return z


def gait(P, t, st, g):
    """Walk, run and their kin: feet planted during stance, swing on an arc, arms opposite."""
    H = P.j["Head"][1].z
    T = g["period"]
    ph = (t / T) % 1.0
    two = 2 * math.pi
    L, lift, s = g["stride"], g["lift"] * H, g["stance"]
    direction = Vector(g.get("dir", (0.0, 1.0, 0.0)))
    bob = g["bob"] * H
    P.set("Hips", rot(g.get("tilt", 0.0), 2.0 * math.sin(two * ph) * g.get("roll", 1.0),
                      -g["yaw"] * math.cos(two * ph)))
    P.set("Spine", rot(g["lean"] * 0.4, 0, g["yaw"] * 0.5 * math.cos(two * ph)))
    P.set("Chest", rot(g["lean"] * 0.4, 0, g["yaw"] * 0.5 * math.cos(two * ph)))
    P.set("UpperChest", rot(g["lean"] * 0.2))
    P.set("Neck", rot(-g["lean"] * 0.5))
    P.set("Head", rot(-g["lean"] * 0.3 + 2.0 * math.cos(2 * two * ph)))
    posture(P, st, g.get("hunch_weight", 1.0))
    offs, pitches, toes = [], [], []
    for side_phase in (0.0, 0.5):
        u = (ph + side_phase) % 1.0
        foot_len = (P.j["LeftToes"][0] - P.j["LeftFoot"][0]).length
        if u < s:
            f = u / s
            along = -L / 2 + L * f
            heel = smoothstep(0.62, 1.0, f) * g["heel"]
            z = math.sin(math.radians(heel)) * foot_len
            pitch = -g["strike"] * (1.0 - smoothstep(0.0, 0.18, f)) + heel
            toe = -heel
        else:
            f = (u - s) / (1 - s)
            along = L / 2 - L * (f * f * (3 - 2 * f))
            z = lift * math.sin(math.pi * min(1.0, f * 1.1))
            pitch = g["heel"] * (1 - smoothstep(0.0, 0.45, f)) - g["strike"] * smoothstep(0.55, 1.0, f)
            toe = -g["heel"] * (1 - smoothstep(0.0, 0.3, f))
        offs.append(tuple(direction * along + Vector((0, 0, z))))
        pitches.append(pitch)
        toes.append(toe)
    sway = g["sway"] * H * math.sin(two * ph)
    shift = Vector(g.get("shift", (0, 0, 0))) * H
    z = hips_height(P, -g["drop"] * H - bob * math.cos(2 * two * ph), sway + shift.x, offs)
    P.offset = Vector((sway, 0.0, z)) + shift
    plant_feet(P, st, offs[0], offs[1], pitches, toes)
    arm = g["arm"]
    for side, sgn in (("Left", 1.0), ("Right", -1.0)):
        swing = arm * math.cos(two * ph) * sgn
        base = g.get("arm_base", (0.0, 0.0, 0.0))
        hang_arm(P, side, base[0] + swing, base[1], base[2])
        P.set(side + "LowerArm", mirror_rot(side + "LowerArm", -g["elbow"] - max(0.0, -swing) * 0.6, 0, 0))
        P.set(side + "Hand", mirror_rot(side + "Hand", -8.0, 0, 0))
    if g.get("hold"):
        hold_weapon(P, st, g["hold"], 0.0)


# ------------------------------------------------------------------------------ keyed poses

def lerp(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def sample(keys, u):
    """keys: [(u, pose)]; pose {bone: (x, y, z)} plus 'o' (hips offset, heights) and flags."""
    if u <= keys[0][0]:
        return keys[0][1], keys[0][1], 0.0
    for (u0, a), (u1, b) in zip(keys, keys[1:]):
        if u <= u1:
            f = (u - u0) / (u1 - u0) if u1 > u0 else 1.0
            return a, b, f * f * (3 - 2 * f)
    return keys[-1][1], keys[-1][1], 0.0


ZERO = (0.0, 0.0, 0.0)
PROBES = [("Hips", 0.0, 0.085), ("Chest", 0.0, 0.075), ("UpperChest", 1.0, 0.07), ("Head", 0.6, 0.075),
          ("LeftLowerLeg", 0.0, 0.05), ("RightLowerLeg", 0.0, 0.05),
          ("LeftFoot", 0.0, 0.046), ("RightFoot", 0.0, 0.046), ("LeftToes", 1.0, 0.012), ("RightToes", 1.0, 0.012),
          ("LeftHand", 1.0, 0.02), ("RightHand", 1.0, 0.02), ("LeftLowerArm", 0.0, 0.035),
          ("RightLowerArm", 0.0, 0.035)]


def ground(P, skip=()):
    """Lower or raise the body so its lowest part rests on the floor."""
    H = P.j["Head"][1].z
    low = None
    for b, f, clear in PROBES:
        if b in skip:
            continue
        h, t = P.j[b]
        z = P.point(b, h + (t - h) * f).z - clear * H
        low = z if low is None else min(low, z)
    P.offset = P.offset - Vector((0, 0, low))
    P._cache = None


def keyed(keys, loop=False):
    def fn(t, P, st, dur):
        u = (t / dur) % 1.0 if loop else min(t / dur, 1.0)
        if loop and t >= dur - 1e-6:
            u = 1.0
        a, b, f = sample(keys, u)
        H = P.j["Head"][1].z
        names = set(k for k in list(a) + list(b) if k[0].isupper())
        o = lerp(a.get("o", ZERO), b.get("o", ZERO), f)
        P.offset = Vector(o) * H
        for name in sorted(names):
            v = lerp(a.get(name, ZERO), b.get(name, ZERO), f)
            P.set(name, mirror_rot(name, *v))
        hw = a.get("hunch", 1.0) + (b.get("hunch", 1.0) - a.get("hunch", 1.0)) * f
        posture(P, st, hw)
        plant = a.get("plant", True) and b.get("plant", True)
        if plant:
            fl = Vector(lerp(a.get("fl", ZERO), b.get("fl", ZERO), f)) * H
            fr = Vector(lerp(a.get("fr", ZERO), b.get("fr", ZERO), f)) * H
            plant_feet(P, st, tuple(fl), tuple(fr))
        hold = a.get("hold") or b.get("hold")
        hold_w = (1.0 if a.get("hold") else 0.0) + ((1.0 if b.get("hold") else 0.0) - (1.0 if a.get("hold") else 0.0)) * f
        P.hold_weight = hold_w
        if hold:
            ha = a.get("aim", 0.0)
            hb = b.get("aim", 0.0)
            hold_weapon(P, st, hold, ha + (hb - ha) * f, lerp(a.get("lh", ZERO), b.get("lh", ZERO), f),
                        lerp(a.get("kick", ZERO), b.get("kick", ZERO), f), lerp(a.get("rh", ZERO), b.get("rh", ZERO), f))
        if not plant:
            ground(P)
    return fn


def hold_weapon(P, st, kind, aim, left_off=ZERO, kick=ZERO, right_off=ZERO):
    """A long gun in both hands: at low ready across the body at aim 0, at the shoulder at aim 1.
    "fists": both fists up before the chin; left_off and right_off (heights) move them.

    kick: (muzzle climb in degrees, push back in heights) for recoil."""
    if kind == "fists":
        fists(P, left_off, right_off)
        return
    if kind != "rifle":
        return
    H = P.j["Head"][1].z
    D, _ = P.world("UpperChest")
    sh = P.j["RightUpperArm"][0]
    low = sh + Vector((0.11 * H, -0.15 * H, -0.13 * H))
    up = sh + Vector((0.03 * H, -0.13 * H, -0.01 * H))
    grip = P.point("UpperChest", low.lerp(up, aim)) + D @ Vector((0, kick[1] * H, 0))
    pitch = 22.0 * (1 - aim) + kick[0]
    P.reach("RightUpperArm", "RightLowerArm", grip, Vector((-0.6, 0.3, -1.0)))
    Dw = rot(pitch, 0, 28.0 * (1 - aim))
    P.set_world("RightHand", Dw)
    fore = P.point("RightHand", P.j["Weapon"][0]) + Dw @ (Vector((0, -0.09 * H, -0.012 * H)) + Vector(left_off) * H)
    P.reach("LeftUpperArm", "LeftLowerArm", fore, Vector((0.4, 0.2, -1.0)))
    P.set_world("LeftHand", Dw @ rot(0, -70, 0))


def fists(P, left_off, right_off):
    """Fists before the chin; a key without them fades the arms back to their own pose."""
    H = P.j["Head"][1].z
    w = getattr(P, "hold_weight", 1.0)
    D, _ = P.world("UpperChest")
    for side, s, off in (("Left", 1.0, left_off), ("Right", -1.0, right_off)):
        sh = P.j[side + "UpperArm"][0]
        rest = Vector((s * 0.045 * H, sh.y - 0.14 * H, sh.z + 0.03 * H)) + Vector(off) * H
        own = P.point(side + "Hand", P.j[side + "Hand"][0])
        own_rot = P.world(side + "Hand")[0]
        target = own.lerp(P.point("UpperChest", rest), w)
        P.reach(side + "UpperArm", side + "LowerArm", target, Vector((s * 0.5, 0.2, -1.0)))
        P.set_world(side + "Hand", own_rot.slerp(D @ rot(-60, 0, -20 * s), w))


# ------------------------------------------------------------------------------ the library

def idle(period=3.2, sway=0.008, breath=2.5, arms=(0, 0, 0), hold=None):
    def fn(t, P, st, dur):
        H = P.j["Head"][1].z
        w = 2 * math.pi * t / dur
        P.offset = Vector((sway * H * math.sin(w), 0.0, -0.012 * H + 0.003 * H * math.cos(2 * w)))
        P.set("Hips", rot(0, 1.5 * math.sin(w), 0))
        P.set("Spine", rot(breath * 0.4 * math.sin(2 * w), -1.0 * math.sin(w)))
        P.set("Chest", rot(-breath * math.sin(2 * w) * 0.6))
        P.set("Neck", rot(breath * 0.3 * math.sin(2 * w)))
        P.set("Head", rot(2.0 * math.sin(w + 1.0), 0, 5.0 * math.sin(w)))
        posture(P, st)
        for side in ("Left", "Right"):
            hang_arm(P, side, arms[0] + 2 * math.sin(2 * w), arms[1], arms[2])
            P.set(side + "LowerArm", mirror_rot(side + "LowerArm", -12.0 - 3 * math.sin(2 * w), 0, 0))
            P.set(side + "Hand", mirror_rot(side + "Hand", -10.0, 0, 0))
        plant_feet(P, st)
        if hold:
            hold_weapon(P, st, hold, 0.0)
    return fn


def with_speed(base, g):
    """The gait's settings; given a speed (m/s), the stride is what the feet must cover to keep
    planted while the game moves the character at it."""
    base.update(g)
    if "speed" in base:
        base["stride"] = base.pop("speed") * base["stance"] * base["period"]
    return base


def walking(**g):
    base = with_speed(dict(period=1.1, stride=0.62, lift=0.05, stance=0.62, bob=0.012, drop=0.04, sway=0.012,
                           yaw=5.0, lean=3.0, arm=16.0, elbow=14.0, heel=22.0, strike=12.0), g)

    def fn(t, P, st, dur):
        gait(P, t, st, base)
    fn.gait = base
    return fn


def running(**g):
    base = with_speed(dict(period=0.7, stride=0.9, lift=0.11, stance=0.38, bob=0.02, drop=0.035, sway=0.006,
                           yaw=8.0, lean=12.0, arm=38.0, elbow=75.0, heel=32.0, strike=8.0,
                           arm_base=(-8.0, 0.0, 0.0)), g)

    def fn(t, P, st, dur):
        gait(P, t, st, base)
    fn.gait = base
    return fn


def K(**pose):
    return pose


LIE_BACK = K(Hips=(-90, 0, 0), Spine=(-4, 0, 0), Chest=(-3, 0, 0), Neck=(8, 0, 0), Head=(10, 0, 14),
             LeftUpperArm=(-10, -22, 0), RightUpperArm=(-25, -12, 0), LeftLowerArm=(-20, 0, 0),
             RightLowerArm=(-35, 0, 0), LeftUpperLeg=(-6, -6, 4), RightUpperLeg=(-14, -4, -4),
             LeftLowerLeg=(12, 0, 0), RightLowerLeg=(25, 0, 0), LeftFoot=(30, 0, 0), RightFoot=(24, 0, 8),
             plant=False, hunch=0.0, o=(0.0, 0.34, 0.0))


def death():
    return keyed([
        (0.0, K()),
        (0.14, K(Spine=(-8, 0, 4), Chest=(-10, 0, 0), Head=(-18, 0, 0), LeftUpperArm=(-20, -25, 0),
                 RightUpperArm=(-30, -20, 0), LeftLowerArm=(-40, 0, 0), RightLowerArm=(-45, 0, 0), o=(0, 0.02, -0.01))),
        (0.42, K(Hips=(-18, 4, 8), Spine=(14, 0, 0), Chest=(12, 0, 0), Head=(22, 0, 10),
                 LeftUpperLeg=(-55, 0, 0), RightUpperLeg=(-35, 0, 0), LeftLowerLeg=(95, 0, 0),
                 RightLowerLeg=(75, 0, 0), LeftFoot=(-30, 0, 0), RightFoot=(-35, 0, 0),
                 LeftUpperArm=(-10, -30, 0), RightUpperArm=(-20, -30, 0), plant=False, o=(0, 0.06, 0))),
        (0.7, K(Hips=(-62, 0, 8), Spine=(6, 0, 0), Chest=(4, 0, 0), Head=(25, 0, 10), LeftUpperLeg=(-40, -4, 0),
                RightUpperLeg=(-28, 0, 0), LeftLowerLeg=(55, 0, 0), RightLowerLeg=(45, 0, 0),
                LeftUpperArm=(-5, -40, 0), RightUpperArm=(-20, -35, 0), LeftLowerArm=(-20, 0, 0),
                plant=False, hunch=0.3, o=(0, 0.2, 0))),
        (0.86, K(**{**LIE_BACK, "Head": (-6, 0, 10), "Chest": (-8, 0, 0)})),
        (1.0, LIE_BACK),
    ])


def get_up():
    return keyed([
        (0.0, LIE_BACK),
        (0.18, K(Hips=(-78, 0, 0), Spine=(18, 0, 0), Chest=(14, 0, 0), Neck=(14, 0, 0), Head=(10, 0, 0),
                 LeftUpperArm=(28, -30, 0), RightUpperArm=(28, -30, 0), LeftLowerArm=(-10, 0, 0),
                 RightLowerArm=(-10, 0, 0), LeftUpperLeg=(-20, 0, 0), RightUpperLeg=(-10, 0, 0),
                 LeftLowerLeg=(40, 0, 0), RightLowerLeg=(20, 0, 0), plant=False, hunch=0.0, o=(0, 0.3, 0))),
        (0.4, K(Hips=(-40, 0, 0), Spine=(26, 0, 0), Chest=(16, 0, 0), Neck=(6, 0, 0), LeftUpperArm=(40, -20, 0),
                RightUpperArm=(36, -24, 0), LeftLowerArm=(-5, 0, 0), RightLowerArm=(-5, 0, 0),
                LeftUpperLeg=(-85, -8, 0), RightUpperLeg=(-70, -4, 0), LeftLowerLeg=(120, 0, 0),
                RightLowerLeg=(100, 0, 0), LeftFoot=(-20, 0, 0), RightFoot=(-15, 0, 0),
                plant=False, hunch=0.3, o=(0, 0.2, 0))),
        (0.62, K(Hips=(15, 0, 0), Spine=(30, 0, 0), Chest=(18, 0, 0), Neck=(-20, 0, 0), Head=(-15, 0, 0),
                 LeftUpperArm=(-30, -20, 0), RightUpperArm=(-20, -20, 0), LeftLowerArm=(-40, 0, 0),
                 RightLowerArm=(-40, 0, 0), LeftUpperLeg=(-105, -6, 0), RightUpperLeg=(-100, -6, 0),
                 LeftLowerLeg=(125, 0, 0), RightLowerLeg=(125, 0, 0), LeftFoot=(-30, 0, 0), RightFoot=(-30, 0, 0),
                 plant=False, hunch=0.6, o=(0, 0.05, 0))),
        (0.82, K(Hips=(10, 0, 0), Spine=(14, 0, 0), Chest=(8, 0, 0), Neck=(-8, 0, 0), LeftUpperArm=(-10, -12, 0),
                 RightUpperArm=(-8, -12, 0), LeftLowerArm=(-25, 0, 0), RightLowerArm=(-25, 0, 0),
                 o=(0, 0.0, -0.1), hunch=0.9)),
        (1.0, K()),
    ])


def hit(back=1.0):
    return keyed([
        (0.0, K()),
        (0.25, K(Spine=(-10 * back, 0, 6), Chest=(-12 * back, 0, 0), Neck=(-8, 0, 0), Head=(-16 * back, 0, -10),
                 LeftUpperArm=(-25, -15, 0), RightUpperArm=(-20, -10, 0), LeftLowerArm=(-50, 0, 0),
                 RightLowerArm=(-40, 0, 0), o=(0.004, 0.03, -0.015))),
        (0.55, K(Spine=(-4, 0, 2), Chest=(-4, 0, 0), Head=(-4, 0, -4), o=(0, 0.012, -0.006))),
        (1.0, K()),
    ])


def shout(arms=1.0):
    return keyed([
        (0.0, K()),
        (0.25, K(Spine=(10, 0, 0), Chest=(14, 0, 0), Neck=(10, 0, 0), Head=(10, 0, 0),
                 LeftUpperArm=(-10, -10, 0), RightUpperArm=(-10, -10, 0), o=(0, 0.01, -0.02))),
        (0.45, K(Spine=(-6, 0, 0), Chest=(-14, 0, 0), Neck=(-12, 0, 0), Head=(-22, 0, 0),
                 LeftUpperArm=(-25 * arms, -45 * arms, 10), RightUpperArm=(-25 * arms, -45 * arms, 10),
                 LeftLowerArm=(-50 * arms, 0, 0), RightLowerArm=(-50 * arms, 0, 0), o=(0, -0.01, -0.005),
                 hunch=0.5)),
        (0.7, K(Spine=(-5, 0, 0), Chest=(-12, 0, 0), Neck=(-10, 0, 0), Head=(-18, 0, 4),
                LeftUpperArm=(-22 * arms, -42 * arms, 10), RightUpperArm=(-22 * arms, -42 * arms, 10),
                LeftLowerArm=(-55 * arms, 0, 0), RightLowerArm=(-55 * arms, 0, 0), o=(0, -0.01, -0.005),
                hunch=0.5)),
        (1.0, K()),
    ])


def swipe():
    return keyed([
        (0.0, K()),
        (0.3, K(Chest=(-4, 0, -24), Spine=(-4, 0, -10), RightUpperArm=(-115, -25, 35), RightLowerArm=(-55, 0, 0),
                LeftUpperArm=(-30, -10, 0), Head=(0, 0, 10), o=(0, 0.02, -0.01), fr=(0, 0.04, 0))),
        (0.45, K(Chest=(10, 0, 26), Spine=(12, 0, 12), RightUpperArm=(-80, -10, -55), RightLowerArm=(-15, 0, 0),
                 RightHand=(0, 0, -20), LeftUpperArm=(-20, 0, 20), o=(0, -0.04, -0.04), fr=(0, 0.04, 0))),
        (0.62, K(Chest=(14, 0, 32), Spine=(12, 0, 14), RightUpperArm=(-45, 0, -70), RightLowerArm=(-30, 0, 0),
                 o=(0, -0.04, -0.04), fr=(0, 0.04, 0))),
        (1.0, K()),
    ])


def grab():
    return keyed([
        (0.0, K()),
        (0.28, K(Spine=(-6, 0, 0), Chest=(-10, 0, 0), Head=(-8, 0, 0), LeftUpperArm=(-70, -40, 25),
                 RightUpperArm=(-70, -40, 25), LeftLowerArm=(-40, 0, 0), RightLowerArm=(-40, 0, 0),
                 o=(0, 0.03, -0.02), fl=(0, 0.03, 0))),
        (0.45, K(Spine=(18, 0, 0), Chest=(22, 0, 0), Neck=(-10, 0, 0), LeftUpperArm=(-90, -10, -18),
                 RightUpperArm=(-90, -10, -18), LeftLowerArm=(-10, 0, 0), RightLowerArm=(-10, 0, 0),
                 LeftHand=(-20, 0, 0), RightHand=(-20, 0, 0), o=(0, -0.07, -0.06), fl=(0, -0.1, 0))),
        (0.62, K(Spine=(20, 0, 0), Chest=(24, 0, 0), Neck=(10, 0, 0), Head=(14, 0, 0), LeftUpperArm=(-70, 0, -25),
                 RightUpperArm=(-70, 0, -25), LeftLowerArm=(-75, 0, 0), RightLowerArm=(-75, 0, 0),
                 o=(0, -0.07, -0.07), fl=(0, -0.1, 0))),
        (0.8, K(Spine=(10, 0, 0), Chest=(12, 0, 0), Head=(20, 0, 0), LeftUpperArm=(-55, 0, -20),
                RightUpperArm=(-55, 0, -20), LeftLowerArm=(-85, 0, 0), RightLowerArm=(-85, 0, 0),
                o=(0, -0.03, -0.04), fl=(0, -0.05, 0))),
        (1.0, K()),
    ])


def wide_swing():
    """A heavy sideways swing of the right arm, blade leading."""
    return keyed([
        (0.0, K()),
        (0.32, K(Hips=(0, 0, -12), Chest=(-6, 0, -30), Spine=(-4, 0, -14), RightUpperArm=(-80, -45, 60),
                 RightLowerArm=(-60, 0, 0), LeftUpperArm=(-45, -10, -20), LeftLowerArm=(-40, 0, 0),
                 o=(0, 0.02, -0.03), fr=(0, 0.06, 0))),
        (0.48, K(Hips=(0, 0, 16), Chest=(12, 0, 36), Spine=(10, 0, 18), RightUpperArm=(-85, -20, -50),
                 RightLowerArm=(-10, 0, 0), RightHand=(0, 0, -10), LeftUpperArm=(-10, -20, 30),
                 o=(0, -0.05, -0.05), fr=(0, 0.06, 0))),
        (0.66, K(Hips=(0, 0, 20), Chest=(14, 0, 40), Spine=(12, 0, 20), RightUpperArm=(-50, 0, -80),
                 RightLowerArm=(-30, 0, 0), o=(0, -0.05, -0.05), fr=(0, 0.06, 0))),
        (1.0, K()),
    ])


def overhead_chop():
    return keyed([
        (0.0, K()),
        (0.38, K(Spine=(-8, 0, -6), Chest=(-12, 0, -12), Head=(-8, 0, 0), RightUpperArm=(-165, -10, 10),
                 RightLowerArm=(-70, 0, 0), RightHand=(30, 0, 0), LeftUpperArm=(-40, -20, 0),
                 LeftLowerArm=(-30, 0, 0), o=(0, 0.02, -0.01), fl=(0, -0.06, 0))),
        (0.52, K(Spine=(22, 0, 4), Chest=(20, 0, 8), Head=(6, 0, 0), RightUpperArm=(-55, -5, -10),
                 RightLowerArm=(-5, 0, 0), RightHand=(-30, 0, 0), LeftUpperArm=(-10, -25, 10),
                 o=(0, -0.05, -0.08), fl=(0, -0.06, 0))),
        (0.7, K(Spine=(24, 0, 4), Chest=(20, 0, 8), RightUpperArm=(-30, 0, -10), RightLowerArm=(-15, 0, 0),
                o=(0, -0.05, -0.08), fl=(0, -0.06, 0))),
        (1.0, K()),
    ])


def backhand():
    return keyed([
        (0.0, K()),
        (0.3, K(Chest=(4, 0, 30), Spine=(2, 0, 14), RightUpperArm=(-70, -5, -75), RightLowerArm=(-80, 0, 0),
                LeftUpperArm=(-20, -20, 10), o=(0, -0.01, -0.02))),
        (0.5, K(Chest=(-4, 0, -28), Spine=(0, 0, -14), RightUpperArm=(-90, -40, 40), RightLowerArm=(-10, 0, 0),
                RightHand=(0, 0, 20), o=(0, 0.0, -0.03), fr=(0, 0.04, 0))),
        (0.68, K(Chest=(-2, 0, -32), Spine=(0, 0, -16), RightUpperArm=(-70, -50, 55), RightLowerArm=(-20, 0, 0),
                 o=(0, 0.0, -0.03), fr=(0, 0.04, 0))),
        (1.0, K()),
    ])


def body_slam():
    return keyed([
        (0.0, K()),
        (0.3, K(Spine=(-12, 0, 0), Chest=(-14, 0, 0), Head=(-10, 0, 0), LeftUpperArm=(-30, -60, 30),
                RightUpperArm=(-30, -60, 30), LeftLowerArm=(-30, 0, 0), RightLowerArm=(-30, 0, 0),
                o=(0, 0.03, -0.06), fl=(0, 0.02, 0), fr=(0, 0.02, 0))),
        (0.48, K(Hips=(10, 0, 0), Spine=(24, 0, 0), Chest=(22, 0, 0), Neck=(-14, 0, 0),
                 LeftUpperArm=(-70, -45, -10), RightUpperArm=(-70, -45, -10), LeftLowerArm=(-20, 0, 0),
                 RightLowerArm=(-20, 0, 0), o=(0, -0.12, -0.1), fl=(0, -0.18, 0))),
        (0.64, K(Hips=(12, 0, 0), Spine=(26, 0, 0), Chest=(22, 0, 0), Neck=(-10, 0, 0),
                 LeftUpperArm=(-50, -30, -20), RightUpperArm=(-50, -30, -20), LeftLowerArm=(-40, 0, 0),
                 RightLowerArm=(-40, 0, 0), o=(0, -0.12, -0.11), fl=(0, -0.18, 0))),
        (1.0, K()),
    ])


def double_smash():
    return keyed([
        (0.0, K()),
        (0.36, K(Spine=(-10, 0, 0), Chest=(-14, 0, 0), Head=(-12, 0, 0), LeftUpperArm=(-170, -15, -10),
                 RightUpperArm=(-170, -15, -10), LeftLowerArm=(-40, 0, 0), RightLowerArm=(-40, 0, 0),
                 o=(0, 0.02, -0.01))),
        (0.5, K(Spine=(26, 0, 0), Chest=(26, 0, 0), LeftUpperArm=(-50, -10, -15), RightUpperArm=(-50, -10, -15),
                LeftLowerArm=(-15, 0, 0), RightLowerArm=(-15, 0, 0), o=(0, -0.04, -0.1), fl=(0, -0.08, 0))),
        (0.68, K(Spine=(26, 0, 0), Chest=(22, 0, 0), LeftUpperArm=(-30, -10, -10), RightUpperArm=(-30, -10, -10),
                 o=(0, -0.04, -0.1), fl=(0, -0.08, 0))),
        (1.0, K()),
    ])


def shove():
    return keyed([
        (0.0, K()),
        (0.3, K(Chest=(-6, 0, 0), LeftUpperArm=(-50, -20, 10), RightUpperArm=(-50, -20, 10),
                LeftLowerArm=(-100, 0, 0), RightLowerArm=(-100, 0, 0), o=(0, 0.03, -0.03))),
        (0.45, K(Spine=(14, 0, 0), Chest=(14, 0, 0), LeftUpperArm=(-88, -10, -10), RightUpperArm=(-88, -10, -10),
                 LeftLowerArm=(-10, 0, 0), RightLowerArm=(-10, 0, 0), LeftHand=(40, 0, 0), RightHand=(40, 0, 0),
                 o=(0, -0.07, -0.04), fl=(0, -0.12, 0))),
        (0.65, K(Spine=(12, 0, 0), Chest=(10, 0, 0), LeftUpperArm=(-80, -10, -10), RightUpperArm=(-80, -10, -10),
                 LeftLowerArm=(-20, 0, 0), RightLowerArm=(-20, 0, 0), o=(0, -0.06, -0.04), fl=(0, -0.12, 0))),
        (1.0, K()),
    ])


def punch():
    """From the guard, a right cross with the shoulder behind it."""
    g = {k: v for k, v in GUARD.items()}
    return keyed([
        (0.0, K()),
        (0.25, K(**{**g, "Chest": (4, 0, -22), "Spine": (4, 0, -10)}, rh=(0.0, 0.06, 0.0), o=(0, 0.02, -0.04))),
        (0.45, K(**{**g, "Chest": (8, 0, 26), "Spine": (6, 0, 10)}, rh=(0.06, -0.15, 0.0), o=(0, -0.04, -0.05))),
        (0.62, K(**{**g, "Chest": (6, 0, 16), "Spine": (4, 0, 6)}, rh=(0.04, -0.08, 0.0), o=(0, -0.02, -0.04))),
        (1.0, K()),
    ])


def claw():
    """Both arms rake down from above."""
    return keyed([
        (0.0, K()),
        (0.35, K(Spine=(-6, 0, 0), Chest=(-10, 0, 0), LeftUpperArm=(-140, -30, 0), RightUpperArm=(-140, -30, 0),
                 LeftLowerArm=(-40, 0, 0), RightLowerArm=(-40, 0, 0), o=(0, 0.02, -0.01))),
        (0.5, K(Spine=(20, 0, 0), Chest=(20, 0, 0), LeftUpperArm=(-60, -20, -10), RightUpperArm=(-50, -20, -10),
                LeftLowerArm=(-20, 0, 0), RightLowerArm=(-20, 0, 0), LeftHand=(30, 0, 0), RightHand=(30, 0, 0),
                o=(0, -0.05, -0.05), fr=(0, -0.08, 0))),
        (0.68, K(Spine=(20, 0, 0), Chest=(18, 0, 0), LeftUpperArm=(-30, -10, -10), RightUpperArm=(-25, -10, -10),
                 o=(0, -0.05, -0.05), fr=(0, -0.08, 0))),
        (1.0, K()),
    ])


def bite():
    return keyed([
        (0.0, K()),
        (0.3, K(Spine=(-8, 0, 0), Chest=(-8, 0, 0), Neck=(-14, 0, 0), Head=(-14, 0, 0),
                LeftUpperArm=(-80, -25, 10), RightUpperArm=(-80, -25, 10), LeftLowerArm=(-30, 0, 0),
                RightLowerArm=(-30, 0, 0), o=(0, 0.02, -0.02))),
        (0.48, K(Spine=(24, 0, 0), Chest=(22, 0, 0), Neck=(16, 0, 0), Head=(14, 0, 0),
                 LeftUpperArm=(-85, -10, -25), RightUpperArm=(-85, -10, -25), LeftLowerArm=(-70, 0, 0),
                 RightLowerArm=(-70, 0, 0), o=(0, -0.08, -0.07), fl=(0, -0.14, 0))),
        (0.66, K(Spine=(22, 0, 0), Chest=(20, 0, 0), Neck=(20, 0, 0), Head=(20, 0, 10),
                 LeftUpperArm=(-70, -10, -25), RightUpperArm=(-70, -10, -25), LeftLowerArm=(-90, 0, 0),
                 RightLowerArm=(-90, 0, 0), o=(0, -0.07, -0.07), fl=(0, -0.14, 0))),
        (1.0, K()),
    ])


def stab():
    """The masked man's reach: one quick lunge with the right hand, the left held close."""
    return keyed([
        (0.0, K()),
        (0.3, K(Chest=(-4, 0, -18), RightUpperArm=(-60, -20, 40), RightLowerArm=(-100, 0, 0), Head=(0, 0, 8),
                o=(0, 0.02, -0.01))),
        (0.45, K(Chest=(14, 0, 20), Spine=(10, 0, 6), RightUpperArm=(-95, -5, -10), RightLowerArm=(-5, 0, 0),
                 Head=(-6, 0, 0), o=(0, -0.08, -0.05), fr=(0, -0.14, 0))),
        (0.65, K(Chest=(12, 0, 16), Spine=(8, 0, 4), RightUpperArm=(-80, -5, -10), RightLowerArm=(-30, 0, 0),
                 o=(0, -0.07, -0.05), fr=(0, -0.14, 0))),
        (1.0, K()),
    ])


def aim_loop(hold="rifle"):
    def pose(b):
        return K(Spine=(4, 0, -10 - b), Chest=(4, 0, -14), Neck=(0, 0, 12), Head=(8 + b * 0.3, 0, 10),
                 o=(0, 0.0, -0.02 - 0.002 * b), fl=(0.01, -0.06, 0), fr=(-0.01, 0.05, 0), hold=hold, aim=1.0,
                 hunch=0.2)
    return keyed([(0.0, pose(0)), (0.5, pose(1.5)), (1.0, pose(0))], loop=True)


def shoot(hold="rifle"):
    base = dict(Spine=(4, 0, -10), Chest=(4, 0, -14), Neck=(0, 0, 12), Head=(8, 0, 10), fl=(0.01, -0.06, 0),
                fr=(-0.01, 0.05, 0), hold=hold, aim=1.0, hunch=0.2)
    return keyed([
        (0.0, K(**base, o=(0, 0, -0.02))),
        (0.12, K(**{**base, "Chest": (-4, 0, -14), "Head": (4, 0, 10)}, o=(0, 0.01, -0.02), kick=(-9.0, 0.025, 0))),
        (0.45, K(**{**base, "Chest": (1, 0, -14)}, o=(0, 0.004, -0.02), kick=(-2.0, 0.006, 0))),
        (1.0, K(**base, o=(0, 0, -0.02))),
    ])


def reload(hold="rifle"):
    base = dict(Spine=(8, 0, 6), Chest=(6, 0, 8), Neck=(8, 0, -8), Head=(14, 0, -4), fl=(0.01, -0.06, 0),
                fr=(-0.01, 0.05, 0), hold=hold, hunch=0.3)
    return keyed([
        (0.0, K(**base, aim=0.3, o=(0, 0, -0.02))),
        (0.2, K(**base, aim=0.2, lh=(0.0, 0.09, -0.04), o=(0, 0, -0.02))),
        (0.38, K(**base, aim=0.2, lh=(0.05, 0.1, -0.13), o=(0, 0, -0.02))),
        (0.55, K(**base, aim=0.2, lh=(0.0, 0.09, -0.04), o=(0, 0, -0.02))),
        (0.7, K(**base, aim=0.25, lh=(-0.01, 0.1, 0.03), o=(0, 0, -0.02))),
        (0.8, K(**base, aim=0.25, lh=(-0.01, 0.06, 0.03), o=(0, 0, -0.02))),
        (1.0, K(**base, aim=0.3, o=(0, 0, -0.02))),
    ])


def crouch_idle(hold=None):
    def pose(b):
        return K(Hips=(18, 0, 0), Spine=(10 + b, 0, 0), Chest=(6, 0, 0), Neck=(-16, 0, 0), Head=(-12, 0, 0),
                 LeftUpperArm=(-25, -10, 0), RightUpperArm=(-25, -10, 0), LeftLowerArm=(-40, 0, 0),
                 RightLowerArm=(-40, 0, 0), o=(0, 0.04, -0.2 - 0.003 * b), fl=(0.02, -0.08, 0),
                 fr=(-0.01, 0.08, 0), hold=hold, aim=0.0)
    return keyed([(0.0, pose(0)), (0.5, pose(2.0)), (1.0, pose(0))], loop=True)


def crawl():
    """On the belly, arms dragging the body, legs trailing."""
    def fn(t, P, st, dur):
        w = 2 * math.pi * t / dur
        P.offset = Vector((0, 0.1, 0)) * P.j["Head"][1].z
        P.set("Hips", rot(84, 4 * math.sin(w), 5 * math.sin(w)))
        P.set("Spine", rot(-10, 0, -4 * math.sin(w)))
        P.set("Chest", rot(-10, 4 * math.sin(w), -4 * math.sin(w)))
        P.set("Neck", rot(-20))
        P.set("Head", rot(-30, 0, 8 * math.sin(w)))
        for side, ph in (("Left", 0.0), ("Right", math.pi)):
            c = math.cos(w + ph)
            s = math.sin(w + ph)
            reach = -110 - 40 * c
            P.set(side + "UpperArm", mirror_rot(side + "UpperArm", reach, -20 - 25 * max(0.0, s), 0))
            P.set(side + "LowerArm", mirror_rot(side + "LowerArm", -30 - 30 * max(0.0, -c), 0, 0))
            P.set(side + "Hand", mirror_rot(side + "Hand", 20, 0, 0))
            P.set(side + "UpperLeg", mirror_rot(side + "UpperLeg", -8 - 10 * s, -6, 0))
            P.set(side + "LowerLeg", mirror_rot(side + "LowerLeg", 20 + 20 * max(0.0, s), 0, 0))
            P.set(side + "Foot", mirror_rot(side + "Foot", 40, 0, 0))
        ground(P, skip=("LeftToes", "RightToes", "LeftFoot", "RightFoot"))
    return fn


def eat():
    """Kneeling over a body, tearing at it."""
    def pose(b, hand):
        return K(Hips=(20, 0, 0), Spine=(30, 0, 0), Chest=(25, 0, 0), Neck=(10 + b, 0, 0), Head=(10 + b, 0, b),
                 LeftUpperLeg=(-95, -8, 0), RightUpperLeg=(-80, -6, 0), LeftLowerLeg=(150, 0, 0),
                 RightLowerLeg=(140, 0, 0), LeftFoot=(20, 0, 0), RightFoot=(20, 0, 0),
                 LeftUpperArm=(-70 - hand, -10, -10), RightUpperArm=(-55 + hand, -10, -10),
                 LeftLowerArm=(-60 + hand, 0, 0), RightLowerArm=(-40 - hand, 0, 0), plant=False, hunch=0.4)
    return keyed([(0.0, pose(0, 0)), (0.3, pose(18, 20)), (0.55, pose(-6, -10)), (0.8, pose(14, 15)),
                  (1.0, pose(0, 0))], loop=True)


def lie():
    def pose(b):
        return K(**{**LIE_BACK, "Chest": (-3 - b, 0, 0), "Head": (10, 0, 14 + b)})
    return keyed([(0.0, pose(0)), (0.5, pose(2.0)), (1.0, pose(0))], loop=True)


GUARD = dict(Spine=(6, 0, -10), Chest=(4, 0, -12), Neck=(-4, 0, 10), Head=(-2, 0, 10),
             fl=(0.01, -0.07, 0), fr=(-0.01, 0.06, 0), hunch=0.4, hold="fists")


def guard():
    """Fists up, weight on the balls of the feet: an unarmed hunter's ready stance."""
    def pose(b):
        return K(**GUARD, o=(0.0, 0.0, -0.03 - 0.006 * b), lh=(0, 0, 0.01 * b), rh=(0, 0, -0.008 * b))
    return keyed([(0.0, pose(0)), (0.5, pose(1.0)), (1.0, pose(0))], loop=True)


def jab():
    return keyed([
        (0.0, K(**GUARD, o=(0, 0, -0.03))),
        (0.3, K(**{**GUARD, "Chest": (6, 0, 4)}, lh=(-0.02, -0.17, 0.01), o=(0, -0.02, -0.035))),
        (1.0, K(**GUARD, o=(0, 0, -0.03))),
    ])


def taunt():
    """Knuckles cracked before the chest, head rolled side to side, fists back up."""
    return keyed([
        (0.0, K(**GUARD, o=(0, 0, -0.03))),
        (0.25, K(**{**GUARD, "Head": (-8, 0, 20)}, lh=(-0.04, 0.03, -0.05), rh=(0.04, 0.03, -0.05), o=(0, 0, -0.01))),
        (0.5, K(**{**GUARD, "Head": (-8, 0, -20)}, lh=(-0.045, 0.03, -0.06), rh=(0.045, 0.03, -0.06),
                o=(0, 0, -0.01))),
        (0.75, K(**{**GUARD, "Chest": (-4, 0, 0)}, lh=(0, 0.02, -0.02), rh=(0, 0.02, -0.02), o=(0, 0, -0.015))),
        (1.0, K(**GUARD, o=(0, 0, -0.03))),
    ])
