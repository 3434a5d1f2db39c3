"""First-person arms: two gloved forearms and hands on a small rig, with a clip set per weapon.

    blender -b --factory-startup -P tools/models/fp_arms.py -- OUT.glb [PREVIEW_DIR WEAPON_DIR]

The rig's root sits at the camera (the origin) and the arms reach forward. Every clip is authored
as where the weapon is (its grip, in camera space) and where the left hand is (on the weapon, or
free); the right hand holds the grip, and a two-bone solve per frame places the elbows. The
"Weapon" joint under the right hand carries a weapon model as it is stored: grip at the origin,
barrel along +Z, up +Y.

With PREVIEW_DIR and WEAPON_DIR it also renders, from the camera, a few moments of the clips with
each weapon placed on the Weapon joint.
"""

import math
import os
import sys

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props_common as pc  # noqa: E402

UPPER, FORE, HAND = 0.30, 0.28, 0.09
# Shoulders sit well below and a little behind the eye, so the forearms are seen from above.
SHOULDER = {"Right": Vector((-0.16, 0.08, -0.29)), "Left": Vector((0.16, 0.08, -0.29))}
CLAVICLE = {"Right": Vector((-0.04, 0.1, -0.23)), "Left": Vector((0.04, 0.1, -0.23))}
# Elbows hang down and out.
POLE = {"Right": Vector((-0.7, 0.2, -1.0)).normalized(), "Left": Vector((0.7, 0.2, -1.0)).normalized()}
RAKE = math.radians(14)
# Weapon space (Blender) to the Weapon bone: the bone points up (+Y of the file) and its Z axis
# runs along the barrel (+Z of the file).
WEAPON_BONE = Matrix.Rotation(math.radians(90), 4, "X")


class Frame:
    def __init__(self, loc, rot=None):
        self.loc = Vector(loc)
        self.rot = rot.copy() if isinstance(rot, Quaternion) else Euler(
            [math.radians(a) for a in (rot or (0, 0, 0))], "XYZ").to_quaternion()

    def __matmul__(self, other):
        return Frame(self.loc + self.rot @ other.loc, self.rot @ other.rot)

    def lerp(self, other, t):
        return Frame(self.loc.lerp(other.loc, t), self.rot.slerp(other.rot, t))

    def matrix(self):
        return Matrix.LocRotScale(self.loc, self.rot, None)


def hand_frame(wrist, fingers, thumb):
    """A hand bone frame: Y from the wrist along the fingers, Z toward the thumb."""
    y = Vector(fingers).normalized()
    z = (Vector(thumb) - y * Vector(thumb).dot(y)).normalized()
    x = y.cross(z)
    return Frame(wrist, Matrix((x, y, z)).transposed().to_quaternion())


# How a hand holds a vertical grip (pistol grips, the launcher's front grip): fingers wrap forward
# around it, thumb up along it.
_f = Vector((0, -math.cos(RAKE), -math.sin(RAKE)))
_g = Vector((0, -math.sin(RAKE), math.cos(RAKE)))
GRIP_RIGHT = hand_frame(Vector((-0.031, 0, 0)) - _f * 0.05, _f, _g)
GRIP_LEFT_SUPPORT = hand_frame(Vector((0.034, 0.0, -0.022)) - _f.lerp(Vector((0, 0, -1)), 0.2) * 0.05,
                               _f.lerp(Vector((0, 0, -1)), 0.2), _g)


def under(y, z):
    """The left hand cupping a handguard or pump from below, at (y, z) of the weapon's underside."""
    palm = Vector((-0.25, 0, 1)).normalized()
    fingers = Vector((-0.5, -0.85, 0))
    fingers = (fingers - palm * fingers.dot(palm)).normalized()
    thumb = palm.cross(fingers)
    centre = Vector((0, y, z)) - palm * 0.018
    return hand_frame(centre - fingers * 0.045, fingers, thumb)


def axe_hold():
    # A hammer grip: thumb along the handle (forward), fingers toward the edge (down).
    fingers, thumb = Vector((0, 0, -1)), Vector((0, -1, 0))
    return hand_frame(Vector((-0.03, 0.0, 0.0)) - fingers * 0.05, fingers, thumb)


def free(loc, fingers=(0.0, -0.5, -1.0), thumb=(0.0, -1.0, 0.3)):
    """A hand away from the weapon, in camera space."""
    return hand_frame(Vector(loc), Vector(fingers), Vector(thumb))


LEFT_ON = {
    "Handgun": GRIP_LEFT_SUPPORT,
    "Rifle": under(-0.24, 0.035),
    "Shotgun": under(-0.31, 0.036),
    "Rocket": Frame(GRIP_RIGHT.loc * Vector((-1, 1, 1)) + Vector((0, -0.22, 0)), GRIP_RIGHT.rot),
}
LEFT_LOW = free((0.26, -0.05, -0.62))
RIGHT_GRIP = {"Handgun": GRIP_RIGHT, "Rifle": GRIP_RIGHT, "Shotgun": GRIP_RIGHT, "Rocket": GRIP_RIGHT,
              "Axe": axe_hold()}

# Where each weapon rests in view: grip position in camera space and its turn (degrees; +X
# dips the muzzle, +Z turns it to the left).
READY = {
    "Handgun": Frame((-0.075, -0.40, -0.125), (-2, 0, 3)),
    "Rifle": Frame((-0.13, -0.27, -0.175), (-2, 0, 2)),
    "Shotgun": Frame((-0.13, -0.24, -0.17), (-2, 0, 2)),
    "Rocket": Frame((-0.19, -0.17, -0.13), (-1, 0, 1)),
    "Axe": Frame((-0.17, -0.30, -0.24), (-55, 8, 12)),
}


def moved(base, dloc=(0, 0, 0), drot=(0, 0, 0)):
    return Frame(base.loc + Vector(dloc), base.rot @ Frame((0, 0, 0), drot).rot)


def lowered(base):
    return moved(base, (0.04, 0.12, -0.38), (45, 0, -10))


def firearm_clips(name, fire_kick, reload_keys, fire_time, left_rest):
    ready = READY[name]
    on = ("gun", left_rest)
    low_left = ("cam", LEFT_LOW)
    clips = {
        name + "Equip": [(0.0, lowered(ready), low_left), (0.2, moved(ready, (0, 0.04, -0.12), (20, 0, 0)), on),
                         (0.5, ready, on)],
        name + "Idle": [(0.0, ready, on), (1.0, moved(ready, (0.002, 0.0, 0.006), (-1, 0, 0.5)), on),
                        (2.0, ready, on)],
        name + "Fire": [(0.0, ready, on), (0.04, moved(ready, *fire_kick), on), (fire_time, ready, on)],
        name + "Reload": [(t, moved(ready, *g) if isinstance(g, tuple) else g, left) for t, g, left in reload_keys],
    }
    return clips


def clip_set():
    clips = {}
    h, r, s, k, a = (READY[n] for n in ("Handgun", "Rifle", "Shotgun", "Rocket", "Axe"))
    clips.update(firearm_clips("Handgun", ((0, 0.035, 0.012), (-9, 0, 0)), [
        (0.0, h, ("gun", LEFT_ON["Handgun"])),
        (0.25, ((0.02, 0.05, -0.02), (-15, 25, 0)), ("gun", LEFT_ON["Handgun"])),
        (0.55, ((0.02, 0.05, -0.02), (-15, 25, 0)), ("cam", free((0.12, -0.2, -0.5)))),
        (0.85, ((0.02, 0.05, -0.02), (-15, 25, 0)), ("gun", free((0.012, 0.03, -0.13), (0, 0.1, 1), (0, -1, 0)))),
        (0.95, ((0.02, 0.05, -0.02), (-15, 25, 0)), ("gun", free((0.012, 0.02, -0.09), (0, 0.1, 1), (0, -1, 0)))),
        (1.15, ((0.0, 0.03, 0.0), (-5, 10, 0)), ("gun", free((0.03, 0.05, 0.06), (-1, 0.2, 0), (0, -1, 0)))),
        (1.25, ((0.0, 0.03, 0.0), (-5, 10, 0)), ("gun", free((0.03, 0.09, 0.06), (-1, 0.2, 0), (0, -1, 0)))),
        (1.5, h, ("gun", LEFT_ON["Handgun"])),
    ], 0.18, LEFT_ON["Handgun"]))
    mag = free((0.03, -0.02, -0.16), (0, 0.1, 1), (0, -1, 0))
    clips.update(firearm_clips("Rifle", ((0, 0.025, 0.006), (-4, 0, 0.6)), [
        (0.0, r, ("gun", LEFT_ON["Rifle"])),
        (0.3, ((0.02, 0.0, 0.02), (-8, 20, 0)), ("gun", LEFT_ON["Rifle"])),
        (0.55, ((0.02, 0.0, 0.02), (-8, 20, 0)), ("gun", mag)),
        (0.8, ((0.02, 0.0, 0.02), (-8, 20, 0)), ("cam", free((0.14, -0.2, -0.6)))),
        (1.1, ((0.02, 0.0, 0.02), (-8, 20, 0)), ("gun", free((0.03, -0.02, -0.22), (0, 0.1, 1), (0, -1, 0)))),
        (1.25, ((0.02, 0.0, 0.03), (-8, 20, 0)), ("gun", mag)),
        (1.45, ((0.0, 0.0, 0.0), (-3, 8, 0)), ("gun", LEFT_ON["Rifle"])),
        (1.8, r, ("gun", LEFT_ON["Rifle"])),
    ], 0.12, LEFT_ON["Rifle"]))
    port = free((0.02, -0.1, -0.05), (0, -0.2, 1), (0, -1, 0))
    shell = ("cam", free((0.12, -0.25, -0.45)))
    pump_back = Frame(LEFT_ON["Shotgun"].loc + Vector((0, 0.08, 0)), LEFT_ON["Shotgun"].rot)
    tilted = ((0.03, 0.02, 0.02), (-10, 30, 0))
    clips.update(firearm_clips("Shotgun", ((0, 0.05, 0.02), (-10, 0, 1)), [
        (0.0, s, ("gun", LEFT_ON["Shotgun"])),
        (0.25, tilted, ("gun", LEFT_ON["Shotgun"])),
        (0.45, tilted, shell), (0.65, tilted, ("gun", port)),
        (0.85, tilted, shell), (1.05, tilted, ("gun", port)),
        (1.3, ((0, 0, 0), (-3, 5, 0)), ("gun", LEFT_ON["Shotgun"])),
        (1.45, ((0, 0.01, 0), (-3, 5, 0)), ("gun", pump_back)),
        (1.6, ((0, 0, 0), (-2, 2, 0)), ("gun", LEFT_ON["Shotgun"])),
        (1.8, s, ("gun", LEFT_ON["Shotgun"])),
    ], 0.23, LEFT_ON["Shotgun"]))
    # The new rocket is pushed home with the flat of the hand along the tube.
    seat = free((0.07, -0.26, 0.1), (0, -1, 0.1), (0, 0, 1))
    seated = free((0.07, -0.16, 0.1), (0, -1, 0.1), (0, 0, 1))
    dipped = ((0.04, -0.05, -0.12), (10, 0, -15))
    clips.update(firearm_clips("Rocket", ((0, 0.07, 0.02), (-10, 0, 0)), [
        (0.0, k, ("gun", LEFT_ON["Rocket"])),
        (0.35, dipped, ("gun", LEFT_ON["Rocket"])),
        (0.7, dipped, ("cam", free((0.2, -0.3, -0.5)))),
        (1.1, dipped, ("gun", seat)),
        (1.45, dipped, ("gun", seated)),
        (1.7, ((0, 0, -0.03), (4, 0, -5)), ("gun", LEFT_ON["Rocket"])),
        (2.0, k, ("gun", LEFT_ON["Rocket"])),
    ], 0.23, LEFT_ON["Rocket"]))
    low = ("cam", LEFT_LOW)
    clips["AxeEquip"] = [(0.0, moved(a, (0.05, 0.15, -0.45), (70, 0, 0)), low), (0.5, a, low)]
    clips["AxeIdle"] = [(0.0, a, low), (1.0, moved(a, (0, 0, 0.008), (-2, 0, 1)), low), (2.0, a, low)]
    clips["AxeSwing"] = [
        (0.0, a, low),
        # Wound up out to the right, so the handle does not sweep across the eye.
        (0.25, Frame((-0.34, -0.1, -0.04), (-115, 45, 20)), low),
        (0.42, Frame((-0.02, -0.42, -0.12), (-5, -10, 35)), low),
        (0.55, Frame((0.12, -0.36, -0.3), (40, -15, 45)), low),
        (0.85, a, low),
    ]
    clips["Unequip"] = [(0.0, h, ("gun", LEFT_ON["Handgun"])), (0.2, moved(h, (0, 0.04, -0.12), (20, 0, 0)), low),
                        (0.5, lowered(h), low)]
    return clips


def smooth(t):
    return t * t * (3 - 2 * t)


def sample(keys, t, which):
    """The frame of the weapon (which = 1) or the left hand (which = 2) at time t."""
    for i in range(len(keys) - 1):
        t0, t1 = keys[i][0], keys[i + 1][0]
        if t <= t1 or i == len(keys) - 2:
            u = smooth(min(1.0, max(0.0, (t - t0) / (t1 - t0))))
            if which == 1:
                return keys[i][1].lerp(keys[i + 1][1], u)
            (ra, fa), (rb, fb) = keys[i][2], keys[i + 1][2]
            gun = keys[i][1].lerp(keys[i + 1][1], u)
            if ra == rb == "gun":
                return gun @ fa.lerp(fb, u)
            wa = keys[i][1] @ fa if ra == "gun" else fa
            wb = keys[i + 1][1] @ fb if rb == "gun" else fb
            return wa.lerp(wb, u)
    raise ValueError("a clip needs two keys")


def shoulder_for(side, target):
    """Where the shoulder joint goes for a wrist target: it stays put unless the arm falls short,
    then the collarbone swings forward (up to 40 degrees), as a reaching shoulder does."""
    clav, rest = CLAVICLE[side], SHOULDER[side]
    reach = UPPER + FORE - 0.002
    sign = -1 if side == "Left" else 1
    s = rest
    for deg in range(41):
        s = clav + Matrix.Rotation(math.radians(sign * deg), 3, "Z") @ (rest - clav)
        if (target - s).length <= reach:
            break
    return s


def solve_arm(side, hand):
    """Shoulder, elbow and wrist for a hand frame: the wrist goes as far toward it as the arm
    reaches, the elbow bends toward the pole."""
    s = shoulder_for(side, hand.loc)
    d = hand.loc - s
    dist = min(max(d.length, abs(UPPER - FORE) + 1e-3), UPPER + FORE - 1e-4)
    dn = d.normalized()
    pole = POLE[side] - dn * POLE[side].dot(dn)
    pole.normalize()
    a = (UPPER * UPPER - FORE * FORE + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, UPPER * UPPER - a * a))
    elbow = s + dn * a + pole * h
    wrist = s + dn * dist
    return s, elbow, wrist, pole


def limb_matrix(head, tail, up):
    y = (tail - head).normalized()
    z = (up - y * up.dot(y)).normalized()
    x = y.cross(z)
    return Matrix.LocRotScale(head, Matrix((x, y, z)).transposed().to_quaternion(), None)


def arm_matrices(side, hand):
    s, elbow, wrist, pole = solve_arm(side, hand)
    thumb = hand.rot @ Vector((0, 0, 1))
    return {
        side + "Shoulder": limb_matrix(CLAVICLE[side], s, Vector((0, 0, 1))),
        side + "UpperArm": limb_matrix(s, elbow, -pole),
        side + "LowerArm": limb_matrix(elbow, wrist, thumb),
        side + "Hand": Matrix.LocRotScale(wrist, hand.rot, None),
    }


def rest_hands():
    ready = READY["Handgun"]
    return {"Right": ready @ RIGHT_GRIP["Handgun"], "Left": ready @ LEFT_ON["Handgun"]}


def build_rig():
    arm_data = bpy.data.armatures.new("Arms")
    rig = bpy.data.objects.new("Arms", arm_data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    eb = arm_data.edit_bones
    hands = rest_hands()
    for side in ("Left", "Right"):
        m = arm_matrices(side, hands[side])
        shoulder = eb.new(side + "Shoulder")
        shoulder.head, shoulder.tail = CLAVICLE[side], SHOULDER[side]
        shoulder.align_roll(Vector((0, 0, 1)))
        parent = shoulder
        for name in ("UpperArm", "LowerArm", "Hand"):
            mat = m[side + name]
            bone = eb.new(side + name)
            length = {"UpperArm": UPPER, "LowerArm": FORE, "Hand": HAND}[name]
            bone.head = mat.translation
            bone.tail = mat.translation + mat.to_3x3() @ Vector((0, length, 0))
            bone.align_roll(mat.to_3x3() @ Vector((0, 0, 1)))
            bone.parent = parent
            bone.use_connect = True
            parent = bone
    weapon = eb.new("Weapon")
    grip = READY["Handgun"].matrix() @ WEAPON_BONE
    weapon.head = grip.translation
    weapon.tail = grip.translation + grip.to_3x3() @ Vector((0, 0.05, 0))
    weapon.align_roll(grip.to_3x3() @ Vector((0, 0, 1)))
    weapon.parent = eb["RightHand"]
    weapon.use_deform = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in rig.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return rig


def hand_parts(side):
    """A gloved fist in the hand bone's space: Y along the fingers, Z toward the thumb."""
    s = 1 if side == "Right" else -1
    palm_side = -s
    return [
        pc.paint(pc.box("palm", (0.034, 0.085, 0.085), (0, 0.045, -0.004), bevel=0.012, segments=2), "glove",
                 0.3, seed=21),
        pc.paint(pc.box("fingers", (0.046, 0.036, 0.08), (palm_side * 0.012, 0.094, -0.01), bevel=0.013,
                        segments=2), "glove", 0.35, seed=22),
        pc.paint(pc.box("thumb", (0.024, 0.055, 0.024), (palm_side * 0.02, 0.07, 0.036), bevel=0.009, segments=2,
                        rot=(0, 0, palm_side * math.radians(15))), "glove", 0.3, seed=23),
        pc.paint(pc.cylinder("glove_cuff", 0.039, 0.04, (0, 0.004, 0), axis="Y", sides=10, bevel=0.006),
                 "leather", 0.3, seed=24),
    ]


def arm_parts(side):
    return {
        "UpperArm": [pc.paint(pc.cylinder("upper", 0.058, UPPER + 0.04, (0, UPPER / 2, 0), axis="Y", sides=10,
                                          radius2=0.052, bevel=0.01), "sleeve", 0.2, seed=31)],
        "LowerArm": [
            pc.paint(pc.cylinder("fore", 0.048, FORE + 0.01, (0, FORE / 2, 0), axis="Y", sides=10,
                                 radius2=0.038, bevel=0.008), "sleeve", 0.25, seed=32),
            pc.paint(pc.cylinder("cuff", 0.042, 0.04, (0, FORE - 0.035, 0), axis="Y", sides=10, bevel=0.01), "cuff",
                     0.3, seed=33),
        ],
        "Hand": hand_parts(side),
    }


def build_mesh(rig):
    parts = []
    for side in ("Left", "Right"):
        for bone_name, objs in arm_parts(side).items():
            bone = rig.data.bones[side + bone_name]
            for obj in objs:
                obj.matrix_world = bone.matrix_local.copy()
                group = obj.vertex_groups.new(name=side + bone_name)
                group.add(range(len(obj.data.vertices)), 1.0, "REPLACE")
                parts.append(obj)
    mesh = pc.join("Arms_mesh", parts)
    mesh.parent = rig
    mod = mesh.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    print("arms triangles", pc.triangles(mesh))
    return mesh


def bake(rig, clips):
    """Each clip becomes an action of per-frame keys, and an NLA track so that all are exported."""
    fps = bpy.context.scene.render.fps
    rig.animation_data_create()
    bones = [b.name for b in rig.data.bones]
    actions = {}
    for name, keys in clips.items():
        frames = int(round(keys[-1][0] * fps))
        values = {b: [] for b in bones}
        for f in range(frames + 1):
            t = f / fps
            gun = sample(keys, t, 1)
            hands = {"Right": gun @ RIGHT_GRIP[weapon_of(name)], "Left": sample(keys, t, 2)}
            for pb in rig.pose.bones:
                pb.matrix_basis = Matrix.Identity(4)
            bpy.context.view_layer.update()
            for side in ("Left", "Right"):
                short = (solve_arm(side, hands[side])[2] - hands[side].loc).length
                if short > 0.01:
                    raise RuntimeError("clip %s at %.2f s: the %s hand falls %.3f m short of where it is "
                                       "put; bring it nearer" % (name, t, side.lower(), short))
                for bone_name, m in arm_matrices(side, hands[side]).items():
                    rig.pose.bones[bone_name].matrix = m
                    bpy.context.view_layer.update()
            # The weapon stays in the right hand even where the arm falls short of the target.
            hold = RIGHT_GRIP[weapon_of(name)].matrix().inverted()
            rig.pose.bones["Weapon"].matrix = rig.pose.bones["RightHand"].matrix @ hold @ WEAPON_BONE
            bpy.context.view_layer.update()
            for b in bones:
                loc, rot, _ = rig.pose.bones[b].matrix_basis.decompose()
                values[b].append((loc, rot))
        action = bpy.data.actions.new(name)
        for b in bones:
            prev = None
            for f, (loc, rot) in enumerate(values[b]):
                if prev is not None and prev.dot(rot) < 0:
                    rot.negate()
                prev = rot
            for path, count, pick in (("location", 3, lambda v: v[0]), ("rotation_quaternion", 4, lambda v: v[1])):
                for i in range(count):
                    fc = action.fcurves.new('pose.bones["%s"].%s' % (b, path), index=i, action_group=b)
                    fc.keyframe_points.add(len(values[b]))
                    for f, v in enumerate(values[b]):
                        kp = fc.keyframe_points[f]
                        kp.co = (f, pick(v)[i])
                        kp.interpolation = "LINEAR"
        actions[name] = action
        print("clip", name, frames + 1, "frames")
    for pb in rig.pose.bones:
        pb.matrix_basis = Matrix.Identity(4)
    for name in sorted(actions):
        track = rig.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, 0, actions[name])
    rig.animation_data.action = None
    return actions


def weapon_of(clip):
    for w in ("Handgun", "Rifle", "Shotgun", "Rocket", "Axe"):
        if clip.startswith(w):
            return w
    return "Handgun"


def preview(rig, actions, out_dir, weapon_dir):
    """Stills from the camera at the rig's root, each weapon on the Weapon bone as the game puts it."""
    import numpy
    if not hasattr(numpy, "bool"):
        numpy.bool = bool
    scene = bpy.context.scene
    files = {"Handgun": "handgun", "Rifle": "rifle", "Shotgun": "shotgun", "Rocket": "rocket_launcher",
             "Axe": "axe"}
    models = {}
    for w, f in files.items():
        before = set(bpy.data.objects)
        bpy.ops.import_scene.gltf(filepath=os.path.join(weapon_dir, f + ".glb"))
        roots = [o for o in bpy.data.objects if o not in before and o.parent is None]
        models[w] = roots
    for mat in bpy.data.materials:
        if mat.use_nodes:
            nodes = mat.node_tree.nodes
            bsdf = next((n for n in nodes if n.type == "BSDF_PRINCIPLED"), None)
            if bsdf and not bsdf.inputs["Base Color"].is_linked:
                c = nodes.new("ShaderNodeVertexColor")
                c.layer_name = "Col"
                mat.node_tree.links.new(c.outputs["Color"], bsdf.inputs["Base Color"])
    cam_data = bpy.data.cameras.new("Eye")
    cam_data.angle_y = math.radians(60)
    cam_data.sensor_fit = "VERTICAL"
    cam_data.clip_start = 0.05
    cam = bpy.data.objects.new("Eye", cam_data)
    scene.collection.objects.link(cam)
    cam.rotation_euler = (math.radians(90), 0, math.radians(180))
    scene.camera = cam
    spot = bpy.data.lights.new("Torch", "SPOT")
    spot.energy = 14
    spot.color = (1.0, 0.85, 0.65)
    spot.spot_size = math.radians(70)
    spot.spot_blend = 0.5
    torch = bpy.data.objects.new("Torch", spot)
    torch.location = (0.05, 0.05, 0.05)
    torch.rotation_euler = (math.radians(90), 0, math.radians(180))
    scene.collection.objects.link(torch)
    fill = bpy.data.lights.new("Moon", "SUN")
    fill.energy = 0.3
    fill.color = (0.6, 0.7, 1.0)
    moon = bpy.data.objects.new("Moon", fill)
    moon.rotation_euler = (math.radians(-30), math.radians(20), 0)
    scene.collection.objects.link(moon)
    world = bpy.data.worlds.new("Dark")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.004, 0.0045, 0.006, 1)
    scene.world = world
    floor = pc.box("floor", (4, 4, 0.02), (0, -1.5, -1.6), bevel=0, mat="Wood")
    pc.paint(floor, "oak", 0.1)
    scene.render.engine = "CYCLES"
    scene.cycles.samples = 32
    scene.cycles.use_denoising = False
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 4
    scene.render.resolution_x, scene.render.resolution_y = 640, 360
    scene.view_settings.view_transform = "Standard"
    shots = [("HandgunIdle", 0), ("HandgunFire", 1), ("HandgunReload", 20), ("HandgunReload", 36),
             ("RifleIdle", 0), ("RifleReload", 20), ("ShotgunIdle", 0), ("ShotgunReload", 44),
             ("RocketIdle", 0), ("RocketReload", 40), ("AxeIdle", 0), ("AxeSwing", 8), ("AxeSwing", 13),
             ("HandgunEquip", 6), ("Unequip", 8)]
    rig.animation_data.use_nla = False
    for clip, frame in shots:
        w = weapon_of(clip) if clip != "Unequip" else "Handgun"
        rig.animation_data.action = actions[clip]
        scene.frame_set(frame)
        bpy.context.view_layer.update()
        bone = rig.pose.bones["Weapon"]
        placed = rig.matrix_world @ bone.matrix @ WEAPON_BONE.inverted()
        for name, roots in models.items():
            for r in roots:
                r.hide_render = name != w
                if name == w:
                    r.matrix_world = placed
        scene.render.filepath = os.path.join(out_dir, "%s_%02d.png" % (clip, frame))
        bpy.ops.render.render(write_still=True)
        if clip.endswith("Idle"):
            # From outside on the right, to see how the hands close on the grips.
            cam.location, cam.rotation_euler = (-0.9, -0.3, 0.0), (math.radians(90), 0, math.radians(-90))
            torch.location, torch.rotation_euler = cam.location, cam.rotation_euler
            scene.render.filepath = os.path.join(out_dir, "%s_side.png" % clip)
            bpy.ops.render.render(write_still=True)
            cam.location, cam.rotation_euler = (0, 0, 0), (math.radians(90), 0, math.radians(180))
            torch.location, torch.rotation_euler = (0.05, 0.05, 0.05), cam.rotation_euler


def main():
    args = pc.script_args()
    pc.reset_scene()
    rig = build_rig()
    build_mesh(rig)
    actions = bake(rig, clip_set())
    pc.export(args[0], animations=True)
    if len(args) >= 3:
        preview(rig, actions, args[1], args[2])


main()
