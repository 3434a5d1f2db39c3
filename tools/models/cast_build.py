"""Builds cast characters in Blender and writes them as .glb.

blender -b --factory-startup -P tools/models/cast_build.py -- OUT_DIR [NAME ...]
"""

import os
import sys

import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cast_characters  # noqa: E402
import cast_parts  # noqa: E402
from body import limit  # noqa: E402
from cast_pose import Poser  # noqa: E402
from rig import BONES, body_params, build_armature, joints  # noqa: E402

FPS = 30


def clear_scene():
    for obj in list(bpy.data.objects):
        bpy.data.objects.remove(obj, do_unlink=True)
    for coll in (bpy.data.meshes, bpy.data.armatures, bpy.data.materials, bpy.data.actions, bpy.data.cameras,
                 bpy.data.lights, bpy.data.images):
        for item in list(coll):
            coll.remove(item)
    bpy.context.scene.render.fps = FPS


def material(name, look):
    rgba, rough, emit = look
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    # exported single-sided: the game culls back faces, so every surface faces out on its own
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = 0.0
    bsdf.inputs["Specular"].default_value = 0.5
    if emit:
        bsdf.inputs["Emission"].default_value = (*emit, 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return m


def vertex_normals(mb):
    acc = [Vector((0.0, 0.0, 0.0)) for _ in mb.verts]
    for f in mb.faces:
        n = Vector((0.0, 0.0, 0.0))
        for a, b in zip(f, f[1:] + f[:1]):
            va, vb = mb.verts[a], mb.verts[b]
            n += Vector(((va.y - vb.y) * (va.z + vb.z), (va.z - vb.z) * (va.x + vb.x), (va.x - vb.x) * (va.y + vb.y)))
        for i in f:
            acc[i] += n
    return [tuple(round(c, 5) for c in n.normalized()) if n.length > 0 else (0.0, 0.0, 1.0) for n in acc]


def make_mesh(name, mb, mats, rig):
    me = bpy.data.meshes.new(name)
    me.from_pydata([tuple(v) for v in mb.verts], [], mb.faces)
    me.update()
    # normals summed in a fixed order: Blender's own come out of threads and vary in the last bits
    me.use_auto_smooth = True
    me.normals_split_custom_set_from_vertices(vertex_normals(mb))
    for mname in mb.materials:
        if mname not in mats:
            raise KeyError(f"{name}: part material '{mname}' has no colour in the cast table")
        me.materials.append(material(mname, mats[mname]))
    for poly, mi in zip(me.polygons, mb.face_mat):
        poly.material_index = mi
        poly.use_smooth = True
    col = me.vertex_colors.new(name="Col")
    for loop in me.loops:
        c = mb.colors[loop.vertex_index]
        col.data[loop.index].color = (c[0], c[1], c[2], 1.0)
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    for b, _ in BONES:
        obj.vertex_groups.new(name=b)
    for i, ws in enumerate(mb.weights):
        for b, w in limit(ws).items():
            obj.vertex_groups[b].add([i], w, "REPLACE")
    obj.parent = rig
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    return obj


def bake_clip(rig, poser, style, name, seconds, loop, fn):
    act = bpy.data.actions.new(name)
    act.use_fake_user = True
    act.id_root = "OBJECT"
    frames = int(round(seconds * FPS))
    curves = {}
    for b, _ in BONES:
        path = f'pose.bones["{b}"].rotation_quaternion'
        curves[b] = [act.fcurves.new(path, index=i, action_group=b) for i in range(4)]
    loc = [act.fcurves.new('pose.bones["Hips"].location', index=i, action_group="Hips") for i in range(3)]
    Poser.overreach = 0.0
    keys = {b: [] for b, _ in BONES}
    lkeys = []
    prev = {}
    for f in range(frames + 1):
        t = f / FPS if f < frames else seconds
        poser.reset()
        fn(t, poser, style, seconds)
        for b, _ in BONES:
            q = poser.basis(b)
            if b in prev and prev[b].dot(q) < 0:
                q = -q
            prev[b] = q
            keys[b].append((f, q))
        lkeys.append((f, poser.basis_location()))
    for b, _ in BONES:
        for i in range(4):
            fc = curves[b][i]
            fc.keyframe_points.add(len(keys[b]))
            for kp, (f, q) in zip(fc.keyframe_points, keys[b]):
                kp.co = (f, q[i])
                kp.interpolation = "LINEAR"
    for i in range(3):
        loc[i].keyframe_points.add(len(lkeys))
        for kp, (f, v) in zip(loc[i].keyframe_points, lkeys):
            kp.co = (f, v[i])
            kp.interpolation = "LINEAR"
    for fc in act.fcurves:
        fc.update()
    if Poser.overreach > 0.015:
        print(f"cast: warning: {rig.name}: clip {name} reaches {Poser.overreach * 100:.0f} cm past what a limb can; "
              "its feet or hands slide there")
    return act


def build(name, character, out_dir):
    clear_scene()
    p = body_params(character["body"])
    rig = build_armature(bpy, name, p)
    j = joints(p)
    mb = cast_parts.build_body(j, p, character["look"])
    character["dress"](mb, j, p)
    obj = make_mesh(name + "Body", mb, character["mats"], rig)
    tris = mb.triangles()
    if character.get("held"):
        # what the hand holds is its own mesh on the same skin, all on Weapon, so it can be hidden
        held = cast_parts.MeshBuilder(j)
        character["held"](held, j, p)
        make_mesh(name + "Weapon", held, character["mats"], rig)
        tris += held.triangles()
    rest = {b.name: b.matrix_local.to_quaternion() for b in rig.data.bones}
    poser = Poser(j, rest)
    rig.animation_data_create()
    actions = [bake_clip(rig, poser, character["style"], *c) for c in character["clips"]]
    rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
    bpy.context.scene.frame_set(0)
    path = os.path.join(out_dir, name + ".glb")
    bpy.ops.object.select_all(action="DESELECT")
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False, export_animations=True,
        export_force_sampling=True, export_frame_step=1, export_nla_strips=True, export_anim_single_armature=True,
        export_optimize_animation_size=True, export_def_bones=False, export_skins=True,
        export_all_influences=False, export_colors=True, export_materials="EXPORT", export_cameras=False,
        export_lights=False, export_extras=False, export_current_frame=False, export_texcoords=False,
        export_morph=False, export_reset_pose_bones=True)
    for cname, _, _, fn in character["clips"]:
        g = getattr(fn, "gait", None)
        if g:
            print(f"cast: {name}: {cname} covers {g['stride'] / (g['stance'] * g['period']):.2f} m/s in place")
    print(f"cast: {name}: {len(mb.verts)} vertices, {tris} triangles, {len(actions)} clips -> {path}")
    return obj


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not argv:
        raise SystemExit("usage: blender -b --factory-startup -P cast_build.py -- OUT_DIR [NAME ...]")
    out_dir, names = argv[0], argv[1:] or list(cast_characters.CAST)
    os.makedirs(out_dir, exist_ok=True)
    for n in names:
        if n not in cast_characters.CAST:
            raise SystemExit(f"cast_build: no character '{n}' in the cast table")
        build(n, cast_characters.CAST[n], out_dir)


main()
