"""Reads written characters back into Blender: each must come in as one armature with the rig's
bones, skinned meshes bound to it, and one action per clip in the file.

blender -b --factory-startup -P cast_reimport.py -- FILE.glb ...
"""

import os
import sys

import bpy
import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cast_check import read_glb  # noqa: E402
from rig import BONES  # noqa: E402

# Debian's Blender 3.4 importer still spells numpy's bool the old way, which numpy 1.24 removed
if "bool" not in vars(numpy):
    numpy.bool = bool


def problems(path):
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for act in list(bpy.data.actions):
        bpy.data.actions.remove(act)
    with open(path, "rb") as f:
        doc, _ = read_glb(f.read())
    bpy.ops.import_scene.gltf(filepath=path)
    out = []
    rigs = [o for o in bpy.data.objects if o.type == "ARMATURE"]
    if len(rigs) != 1:
        return [f"{path}: came back as {len(rigs)} armatures, not one"]
    rig = rigs[0]
    missing = [b for b, _ in BONES if b not in rig.data.bones]
    if missing:
        out.append(f"{path}: bones missing after import: {', '.join(missing)}")
    meshes = [o for o in bpy.data.objects if o.type == "MESH"]
    for m in meshes:
        if not any(mod.type == "ARMATURE" and mod.object == rig for mod in m.modifiers):
            out.append(f"{path}: mesh {m.name} is not bound to the armature after import")
    clips = len(doc.get("animations", []))
    if len(bpy.data.actions) != clips:
        out.append(f"{path}: {clips} clips in the file but {len(bpy.data.actions)} actions after import")
    return out


def main():
    paths = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    bad = 0
    for p in paths:
        found = problems(p)
        for line in found:
            print("cast_reimport: " + line)
        bad += bool(found)
    print(f"cast_reimport: {len(paths) - bad} of {len(paths)} files read back whole")
    if bad:
        sys.exit(1)


main()
