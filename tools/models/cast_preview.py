"""Re-imports written characters into Blender and renders them in a row, lit like the game:
dark, foggy blue ambient, a warm spotlight from the camera.

blender -b --factory-startup -P cast_preview.py -- OUT.png WIDTH HEIGHT YAW FILE.glb[:CLIP[:FRACTION]] ...

YAW turns the camera about the lineup (0 = from the front, 90 = from the characters' right).
CAST_FRAME="HEIGHT:EYE" (metres) frames a close-up instead of whole bodies, e.g. "0.5:1.55" for a head.
"""

import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Debian's Blender 3.4 importer still spells numpy's bool the old way, which numpy 1.24 removed
if "bool" not in vars(numpy):
    numpy.bool = bool


def clear():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)


def import_one(path, clip, frac, x):
    before = set(bpy.data.objects)
    acts_before = set(bpy.data.actions)
    bpy.ops.import_scene.gltf(filepath=path)
    new = [o for o in bpy.data.objects if o not in before]
    acts = [a for a in bpy.data.actions if a not in acts_before]
    rig = next((o for o in new if o.type == "ARMATURE"), None)
    if rig is None:
        raise SystemExit(f"cast_preview: {path} has no armature after import")
    for o in new:
        if o.parent is None:
            o.location += x
    if clip:
        act = next((a for a in acts if a.name == clip or a.name.startswith(clip + "_")), None)
        if act is None:
            raise SystemExit(f"cast_preview: {path} has no clip {clip} (has {[a.name for a in acts]})")
        rig.animation_data.action = act
        f0, f1 = act.frame_range
        return rig, f0 + (f1 - f0) * frac
    if rig.animation_data:
        rig.animation_data.action = None
        for pb in rig.pose.bones:
            pb.matrix_basis.identity()
    return rig, None


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    out, w, h, yaw, entries = argv[0], int(argv[1]), int(argv[2]), math.radians(float(argv[3])), argv[4:]
    clear()
    scene = bpy.context.scene
    spacing = 1.0
    rigs = []
    for i, e in enumerate(entries):
        parts = e.split(":")
        path = parts[0]
        clip = parts[1] if len(parts) > 1 and parts[1] else None
        frac = float(parts[2]) if len(parts) > 2 else 0.0
        right = Vector((math.cos(yaw), -math.sin(yaw), 0.0))
        rigs.append(import_one(path, clip, frac, right * ((i - (len(entries) - 1) / 2) * spacing)))
    # each rig poses at its own frame; bake it by evaluating once per rig
    depsgraph = bpy.context.evaluated_depsgraph_get()
    for rig, frame in rigs:
        if frame is None:
            continue
        act = rig.animation_data.action
        for fc in act.fcurves:
            val = fc.evaluate(frame)
            path = fc.data_path
            bone = path.split('"')[1]
            prop = path.rsplit(".", 1)[1]
            pb = rig.pose.bones[bone]
            getattr(pb, prop)[fc.array_index] = val
        rig.animation_data.action = None
    depsgraph.update()
    span = len(entries) * spacing
    floor = bpy.data.meshes.new("floor")
    floor.from_pydata([(-20, -20, 0), (20, -20, 0), (20, 20, 0), (-20, 20, 0)], [], [(0, 1, 2, 3)])
    fo = bpy.data.objects.new("floor", floor)
    scene.collection.objects.link(fo)
    fm = bpy.data.materials.new("floor")
    fm.use_nodes = True
    fm.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.05, 0.05, 0.045, 1)
    floor.materials.append(fm)
    cam_data = bpy.data.cameras.new("cam")
    cam_data.lens = 50
    cam = bpy.data.objects.new("cam", cam_data)
    scene.collection.objects.link(cam)
    frame_h, eye = (float(v) for v in os.environ.get("CAST_FRAME", "2.3:1.05").split(":"))
    dist = max((span + 0.8) / 0.72 if frame_h > 2 else 0.0, frame_h * w / (0.72 * h))
    cam.location = Vector((-math.sin(yaw) * dist, -math.cos(yaw) * dist, eye))
    cam.rotation_euler = (math.radians(90), 0, -yaw)
    scene.camera = cam
    spot = bpy.data.lights.new("flashlight", "SPOT")
    spot.energy = 900 * (dist / 4) ** 2
    spot.color = (1.0, 0.86, 0.66)
    spot.spot_size = math.radians(70)
    spot.spot_blend = 0.6
    so = bpy.data.objects.new("flashlight", spot)
    so.location = cam.location + Vector((0.3, 0.2, 0.1))
    so.rotation_euler = cam.rotation_euler
    scene.collection.objects.link(so)
    world = bpy.data.worlds.new("night")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.004, 0.006, 0.012, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 1.0
    scene.world = world
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = int(os.environ.get("CAST_SAMPLES", "24"))
    scene.cycles.use_denoising = False
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 4
    scene.render.resolution_x, scene.render.resolution_y = w, h
    scene.render.resolution_percentage = 100
    scene.view_settings.view_transform = "Standard"
    scene.render.image_settings.file_format = "PNG"
    scene.render.filepath = os.path.abspath(out)
    bpy.ops.render.render(write_still=True)


main()
