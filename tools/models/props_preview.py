"""Renders .glb files side by side in the dark under a warm light from the camera, to look at them.

    blender -b --factory-startup -P tools/models/props_preview.py -- OUT.png VIEW FILE.glb ...

VIEW is "side" (weapons, from their right), "front" (props, from a little above and to one side).
"""

import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still uses an alias that newer numpy dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import props_common as pc  # noqa: E402


def import_model(path):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    objs = [o for o in bpy.data.objects if o not in before]
    roots = [o for o in objs if o.parent is None]
    return roots, [o for o in objs if o.type == "MESH"]


def bounds(meshes):
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    for m in meshes:
        for c in m.bound_box:
            w = m.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    return lo, hi


def vertex_colour_materials():
    """The importer wires COLOR_0 only into its own node; make every material show it."""
    for mat in bpy.data.materials:
        if not mat.use_nodes:
            continue
        nodes = mat.node_tree.nodes
        bsdf = next((n for n in nodes if n.type == "BSDF_PRINCIPLED"), None)
        if bsdf and not bsdf.inputs["Base Color"].is_linked:
            colour = nodes.new("ShaderNodeVertexColor")
            colour.layer_name = "Col"
            mat.node_tree.links.new(colour.outputs["Color"], bsdf.inputs["Base Color"])


def main():
    args = pc.script_args()
    out, view, files = args[0], args[1], args[2:]
    pc.reset_scene()
    scene = bpy.context.scene
    x = 0.0
    gap = 0.15
    everything = []
    for path in files:
        roots, meshes = import_model(path)
        bpy.context.view_layer.update()
        lo, hi = bounds(meshes)
        if view == "side":
            # Stack the weapons from top to bottom, each seen from its right.
            for r in roots:
                r.location.z -= hi.z + x
            x += (hi.z - lo.z) + gap * 0.5
        else:
            for r in roots:
                r.location.x += x - lo.x
            x += (hi.x - lo.x) + gap * 2
        bpy.context.view_layer.update()
        everything += meshes
    vertex_colour_materials()
    lo, hi = bounds(everything)
    centre = (lo + hi) / 2
    size = hi - lo

    cam_data = bpy.data.cameras.new("Camera")
    cam = bpy.data.objects.new("Camera", cam_data)
    scene.collection.objects.link(cam)
    scene.camera = cam
    cam_data.type = "ORTHO"
    if view == "side":
        direction = Vector((-1.0, 0.0, 0.0))
        cam_data.ortho_scale = max(size.y, size.z * 1.6) * 1.1
        scene.render.resolution_x, scene.render.resolution_y = 800, 500
    else:
        direction = Vector((-0.35, 1.0, -0.45)).normalized()
        cam_data.ortho_scale = max(size.x, size.z * 2.4) * 1.08
        scene.render.resolution_x, scene.render.resolution_y = 1200, 500
    cam.location = centre - direction * 10
    cam.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    cam_data.clip_end = 100

    spot = bpy.data.lights.new("Warm", "SPOT")
    spot.energy = 1800
    spot.color = (1.0, 0.88, 0.72)
    spot.spot_size = math.radians(60)
    spot.spot_blend = 0.6
    light = bpy.data.objects.new("Warm", spot)
    scene.collection.objects.link(light)
    light.location = cam.location + Vector((0.0, 0.0, 0.6))
    light.rotation_euler = (centre - light.location).to_track_quat("-Z", "Y").to_euler()
    fill = bpy.data.lights.new("Cold", "SUN")
    fill.energy = 0.4
    fill.color = (0.6, 0.7, 1.0)
    sun = bpy.data.objects.new("Cold", fill)
    sun.rotation_euler = (math.radians(-50), math.radians(30), 0)
    scene.collection.objects.link(sun)

    world = bpy.data.worlds.new("Dark")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.012, 0.013, 0.018, 1)
    scene.world = world
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 24
    scene.cycles.use_denoising = False
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 4
    scene.view_settings.view_transform = "Standard"
    scene.render.filepath = out
    bpy.ops.render.render(write_still=True)


main()
