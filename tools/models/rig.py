"""The humanoid skeleton every character shares, built from a few body parameters.

Blender axes: Z up, the character faces -Y, its left is +X. The glTF exporter's Y-up conversion
turns that into +Z forward with Y up. Rest pose = bind pose: upright, arms in a relaxed A.
"""

import math

from mathutils import Vector

DEFAULT_BODY = {
    "height": 1.75,     # metres, crown of the head
    "shoulders": 1.0,   # shoulder width factor
    "hips": 1.0,        # hip width factor
    "girth": 1.0,       # torso thickness factor
    "belly": 0.0,       # extra belly, 0..1
    "limbs": 1.0,       # arm and leg thickness factor
    "head": 1.0,        # head size factor
    "legs": 1.0,        # leg length factor (1 = half the height)
    "arms": 1.0,        # arm length factor
    "hunch": 0.0,       # 0..1, forward bend carried by every clip
}

# name, parent (None for the root); order is parent-first
BONES = [
    ("Hips", None), ("Spine", "Hips"), ("Chest", "Spine"), ("UpperChest", "Chest"),
    ("Neck", "UpperChest"), ("Head", "Neck"),
    ("LeftShoulder", "UpperChest"), ("LeftUpperArm", "LeftShoulder"),
    ("LeftLowerArm", "LeftUpperArm"), ("LeftHand", "LeftLowerArm"),
    ("RightShoulder", "UpperChest"), ("RightUpperArm", "RightShoulder"),
    ("RightLowerArm", "RightUpperArm"), ("RightHand", "RightLowerArm"),
    ("Weapon", "RightHand"),
    ("LeftUpperLeg", "Hips"), ("LeftLowerLeg", "LeftUpperLeg"),
    ("LeftFoot", "LeftLowerLeg"), ("LeftToes", "LeftFoot"),
    ("RightUpperLeg", "Hips"), ("RightLowerLeg", "RightUpperLeg"),
    ("RightFoot", "RightLowerLeg"), ("RightToes", "RightFoot"),
]
PARENT = dict(BONES)

ARM_DROP = math.radians(52.0)  # rest angle of the upper arm below horizontal


def body_params(overrides):
    p = dict(DEFAULT_BODY)
    for k, v in overrides.items():
        if k not in p:
            raise KeyError(f"unknown body parameter '{k}'")
        p[k] = v
    return p


def joints(p):
    """Rest head and tail of every bone, in Blender armature space (metres)."""
    H = p["height"]
    legs = p["legs"]
    hip_h = 0.53 * H * legs + 0.0 * H
    # the torso keeps its length; longer legs lift it
    top = hip_h + 0.47 * H
    scale_t = (top - hip_h) / (0.47 * H)
    z = lambda f: hip_h + (f - 0.53) * H * scale_t  # noqa: E731 - torso heights as fractions
    hx = 0.052 * H * p["hips"]
    sx = 0.098 * H * p["shoulders"]
    j = {}
    j["Hips"] = (Vector((0, 0.0, z(0.53))), Vector((0, 0.0, z(0.585))))
    j["Spine"] = (j["Hips"][1], Vector((0, -0.004 * H, z(0.655))))
    j["Chest"] = (j["Spine"][1], Vector((0, -0.002 * H, z(0.73))))
    j["UpperChest"] = (j["Chest"][1], Vector((0, 0.004 * H, z(0.81))))
    j["Neck"] = (j["UpperChest"][1], Vector((0, -0.004 * H, z(0.865))))
    hs = p["head"]
    j["Head"] = (j["Neck"][1], j["Neck"][1] + Vector((0, 0, 0.125 * H * hs)))
    arm = p["arms"]
    lu, ll, lh = 0.172 * H * arm, 0.150 * H * arm, 0.095 * H * arm
    for side, s in (("Left", 1.0), ("Right", -1.0)):
        sh = Vector((s * 0.022 * H, 0.0, z(0.80)))
        so = Vector((s * sx, 0.006 * H, z(0.795)))
        j[side + "Shoulder"] = (sh, so)
        d = Vector((s * math.cos(ARM_DROP), 0.04, -math.sin(ARM_DROP))).normalized()
        el = so + d * lu
        d2 = Vector((s * math.cos(ARM_DROP + 0.08), -0.10, -math.sin(ARM_DROP + 0.08))).normalized()
        wr = el + d2 * ll
        j[side + "UpperArm"] = (so, el)
        j[side + "LowerArm"] = (el, wr)
        j[side + "Hand"] = (wr, wr + d2 * lh)
        hp = Vector((s * hx, 0.0, hip_h - 0.035 * H))
        ankle_h = 0.046 * H
        kn = Vector((s * hx * 1.02, -0.006 * H, ankle_h + (hp.z - ankle_h) * 0.48))
        an = Vector((s * hx * 1.05, 0.008 * H, ankle_h))
        ball = Vector((s * hx * 1.1, -0.078 * H, 0.014 * H))
        tip = Vector((s * hx * 1.12, -0.118 * H, 0.012 * H))
        j[side + "UpperLeg"] = (hp, kn)
        j[side + "LowerLeg"] = (kn, an)
        j[side + "Foot"] = (an, ball)
        j[side + "Toes"] = (ball, tip)
    # a grip point in the right palm; held things hang from it
    wr, tip = j["RightHand"]
    grip = wr + (tip - wr) * 0.45 + Vector((0.012 * H, 0, 0))
    j["Weapon"] = (grip, grip + Vector((0, -0.06 * H, 0)))
    return j


def build_armature(bpy, name, p):
    """An armature object with the rig in rest pose; returns the object."""
    arm = bpy.data.armatures.new(name + "Rig")
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    js = joints(p)
    for bname, parent in BONES:
        eb = arm.edit_bones.new(bname)
        eb.head, eb.tail = js[bname]
        eb.roll = 0.0
        if parent:
            eb.parent = arm.edit_bones[parent]
            eb.use_connect = (eb.head - arm.edit_bones[parent].tail).length < 1e-6
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj
