"""Shared building blocks of the first-person arms, weapon and prop generators (run inside Blender).

Blender axes: Z up, a model faces -Y; the glTF exporter turns that into Y up, +Z forward.
Every shape is a bevelled mesh with its colour and a little wear baked into vertex colours, so the
game needs no textures for them.
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

# The desaturated palette of the world, as sRGB.
PALETTE = {
    "gunmetal": (0.13, 0.135, 0.14),
    "steel": (0.32, 0.33, 0.34),
    "blued": (0.09, 0.10, 0.115),
    "polymer": (0.075, 0.078, 0.075),
    "olive": (0.24, 0.26, 0.19),
    "walnut": (0.27, 0.17, 0.10),
    "oak": (0.38, 0.29, 0.19),
    "pine": (0.45, 0.37, 0.25),
    "paint_green": (0.26, 0.30, 0.25),
    "paint_grey": (0.40, 0.40, 0.38),
    "linen": (0.55, 0.53, 0.47),
    "stone": (0.36, 0.37, 0.35),
    "moss": (0.20, 0.25, 0.16),
    "iron": (0.15, 0.14, 0.13),
    "rust": (0.30, 0.17, 0.10),
    "brass": (0.45, 0.37, 0.20),
    "leather": (0.16, 0.12, 0.09),
    "glove": (0.075, 0.07, 0.065),
    "sleeve": (0.12, 0.135, 0.12),
    "cuff": (0.085, 0.09, 0.085),
    "skin": (0.62, 0.50, 0.44),
    "red": (0.55, 0.06, 0.05),
}

# Materials: name -> (metallic, roughness). The colour itself lives in the vertex colours.
MATERIALS = {
    "Metal": (0.6, 0.55),
    "Polymer": (0.0, 0.6),
    "Wood": (0.0, 0.8),
    "Stone": (0.0, 0.9),
    "Cloth": (0.0, 0.95),
    "Leather": (0.0, 0.7),
}


def script_args():
    """The arguments after Blender's own `--`."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = 30
    scene.frame_start = 0
    scene.frame_end = 0
    return scene


def material(name):
    mat = bpy.data.materials.get(name)
    if mat:
        return mat
    metallic, roughness = MATERIALS[name]
    mat = bpy.data.materials.new(name)
    mat.use_backface_culling = True
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    colour = nodes.new("ShaderNodeVertexColor")
    colour.layer_name = "Col"
    mat.node_tree.links.new(colour.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def _hash(x, y, z, seed):
    """A repeatable value in [0, 1) for a point, so every run paints the same wear."""
    h = math.sin(x * 127.1 + y * 311.7 + z * 74.7 + seed * 19.19) * 43758.5453
    return h - math.floor(h)


# What a colour is made of, for its material; any other colour is metal.
MADE_OF = {
    "walnut": "Wood", "oak": "Wood", "pine": "Wood", "paint_green": "Wood", "paint_grey": "Wood",
    "polymer": "Polymer", "olive": "Polymer",
    "leather": "Leather", "glove": "Leather",
    "stone": "Stone", "moss": "Stone",
    "linen": "Cloth", "sleeve": "Cloth", "cuff": "Cloth", "skin": "Cloth",
}


def linear(c):
    """sRGB to linear: colour attributes take linear values, and COLOR_0 in the file is linear."""
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def paint(obj, colour, wear=0.25, grain=None, seed=0, mat=None, moss=0.0):
    """Vertex colours: the base colour, lighter where edges stick out (rubbed), a little darker and
    uneven elsewhere (grime). `grain` (an axis index) adds wood grain stripes along that axis;
    `moss` (a height in metres) greens the surface toward the ground below it.
    The material follows from the colour unless `mat` names one."""
    mesh = obj.data
    named = isinstance(colour, str)
    mesh.materials[0] = material(mat or (MADE_OF.get(colour, "Metal") if named else "Metal"))
    base = Vector(PALETTE[colour] if named else colour)
    layer = mesh.color_attributes.get("Col") or mesh.color_attributes.new("Col", "BYTE_COLOR", "CORNER")
    for poly in mesh.polygons:
        n = poly.normal
        # Bevel faces have normals off the main axes: that is where paint and bluing wear through.
        axis = max(abs(n.x), abs(n.y), abs(n.z))
        edge = min(1.0, max(0.0, (0.97 - axis) * 4.0))
        for li in poly.loop_indices:
            p = mesh.vertices[mesh.loops[li].vertex_index].co
            noise = _hash(round(p.x, 3), round(p.y, 3), round(p.z, 3), seed)
            shade = 1.0 + wear * (0.9 * edge - 0.35 * noise)
            if grain is not None:
                u = p[grain]
                other = p[(grain + 1) % 3] + p[(grain + 2) % 3]
                shade *= 0.9 + 0.1 * math.sin(other * 90.0 + math.sin(u * 7.0 + seed) * 2.0)
            c = base * shade
            if moss > 0:
                t = min(1.0, max(0.0, (moss - p.z) / moss)) * (0.55 + 0.45 * noise)
                c = c.lerp(Vector(PALETTE["moss"]), t)
            c = [linear(min(1.0, max(0.0, v))) for v in c]
            layer.data[li].color = (c[0], c[1], c[2], 1.0)
    return obj


def _finish(bm, name, mat, smooth_angle):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    for poly in mesh.polygons:
        poly.use_smooth = True
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(smooth_angle)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    mesh.materials.append(material(mat))
    return obj


def _bevel(bm, bevel, segments):
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=list(bm.edges) + list(bm.verts), offset=bevel, offset_type="OFFSET",
                        segments=segments, profile=0.5, affect="EDGES", clamp_overlap=True)


def box(name, size, at=(0, 0, 0), bevel=0.005, mat="Metal", rot=None, segments=1, taper=None):
    """A bevelled box of `size` (x, y, z) centred on `at`. `taper` scales the top face (x, y)."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * size[0], v.co.y * size[1], v.co.z * size[2]))
        if taper and v.co.z > 0:
            v.co.x *= taper[0]
            v.co.y *= taper[1]
    _bevel(bm, min(bevel, min(size) * 0.45), segments)
    _place(bm, at, rot)
    return _finish(bm, name, mat, 35)


def cylinder(name, radius, depth, at=(0, 0, 0), axis="Z", bevel=0.003, mat="Metal", sides=12, radius2=None,
             rot=None):
    """A bevelled cylinder (or cone when `radius2` differs) along `axis`, centred on `at`."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=sides, radius1=radius,
                          radius2=radius if radius2 is None else radius2, depth=depth)
    edges = [e for e in bm.edges if abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=edges, offset=min(bevel, depth * 0.4), offset_type="OFFSET", segments=1,
                        profile=0.5, affect="EDGES", clamp_overlap=True)
    turn = {"Z": Matrix.Identity(4), "X": Matrix.Rotation(math.pi / 2, 4, "Y"),
            "Y": Matrix.Rotation(math.pi / 2, 4, "X")}[axis]
    bmesh.ops.transform(bm, matrix=turn, verts=bm.verts)
    _place(bm, at, rot)
    return _finish(bm, name, mat, 40)


def tube(name, radius, depth, at=(0, 0, 0), axis="Y", wall=0.004, mat="Metal", sides=16):
    """An open-ended pipe with a wall: a barrel you can look into."""
    bm = bmesh.new()
    outer = bmesh.ops.create_circle(bm, cap_ends=False, segments=sides, radius=radius)["verts"]
    inner = bmesh.ops.create_circle(bm, cap_ends=False, segments=sides, radius=radius - wall)["verts"]
    rings = []
    for ring in (outer, inner):
        top = [bm.verts.new((v.co.x, v.co.y, depth / 2)) for v in ring]
        for v in ring:
            v.co.z = -depth / 2
        rings.append((ring, top))
    n = sides
    (ob, ot), (ib, it) = rings
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((ob[i], ob[j], ot[j], ot[i]))
        bm.faces.new((it[i], it[j], ib[j], ib[i]))
        bm.faces.new((ot[i], ot[j], it[j], it[i]))
        bm.faces.new((ib[i], ib[j], ob[j], ob[i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    turn = {"Z": Matrix.Identity(4), "X": Matrix.Rotation(math.pi / 2, 4, "Y"),
            "Y": Matrix.Rotation(math.pi / 2, 4, "X")}[axis]
    bmesh.ops.transform(bm, matrix=turn, verts=bm.verts)
    _place(bm, at, None)
    return _finish(bm, name, mat, 40)


def profile(name, points, width, at=(0, 0, 0), bevel=0.003, mat="Metal", plane="YZ"):
    """A flat outline (points in the given plane, counter-clockwise) extruded `width` across it:
    grips, stocks, axe heads and gravestones."""
    bm = bmesh.new()
    a, b = {"YZ": (1, 2), "XZ": (0, 2), "XY": (0, 1)}[plane]
    across = 3 - a - b
    front, back = [], []
    for p in points:
        for half, ring in ((width / 2, front), (-width / 2, back)):
            co = [0.0, 0.0, 0.0]
            co[a], co[b], co[across] = p[0], p[1], half
            ring.append(bm.verts.new(co))
    bm.faces.new(front)
    bm.faces.new(list(reversed(back)))
    n = len(points)
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((front[i], back[i], back[j], front[j]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    _bevel(bm, bevel, 1)
    _place(bm, at, None)
    return _finish(bm, name, mat, 35)


def _place(bm, at, rot):
    m = Matrix.Translation(Vector(at))
    if rot:
        m = m @ (Matrix.Rotation(rot[2], 4, "Z") @ Matrix.Rotation(rot[1], 4, "Y") @ Matrix.Rotation(rot[0], 4, "X"))
    bmesh.ops.transform(bm, matrix=m, verts=bm.verts)


def join(name, parts):
    """One mesh object from many parts (materials and vertex colours carried over)."""
    bpy.ops.object.select_all(action="DESELECT")
    for p in parts:
        p.select_set(True)
    bpy.context.view_layer.objects.active = parts[0]
    bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    bpy.ops.object.transform_apply(location=True, rotation=True, scale=True)
    unweld(obj)
    return obj


def unweld(obj):
    """Gives every face corner a vertex of its own, in corner order, keeping the shading normals.
    The glTF exporter of Blender 3.4 looks corner colours up by vertex number; once the two
    numberings agree the colours come out where they were painted."""
    old = obj.data
    old.calc_normals_split()
    loops = old.loops
    verts = [old.vertices[l.vertex_index].co.copy() for l in loops]
    faces = [list(p.loop_indices) for p in old.polygons]
    normals = [l.normal.copy() for l in loops]
    layer = old.color_attributes["Col"]
    colours = [tuple(layer.data[i].color) for i in range(len(loops))]
    group_names = [g.name for g in obj.vertex_groups]
    weights = [[(g.group, g.weight) for g in old.vertices[l.vertex_index].groups] for l in loops]
    mesh = bpy.data.meshes.new(old.name)
    mesh.from_pydata(verts, [], faces)
    for m in old.materials:
        mesh.materials.append(m)
    for p_new, p_old in zip(mesh.polygons, old.polygons):
        p_new.material_index = p_old.material_index
        p_new.use_smooth = True
    col = mesh.color_attributes.new("Col", "BYTE_COLOR", "CORNER")
    for i, c in enumerate(colours):
        col.data[i].color = c
    mesh.use_auto_smooth = True
    mesh.normals_split_custom_set(normals)
    name = old.name
    obj.data = mesh
    bpy.data.meshes.remove(old)
    mesh.name = name
    # Group names live with the mesh data, so they go with the old mesh.
    groups = [obj.vertex_groups.get(n) or obj.vertex_groups.new(name=n) for n in group_names]
    for i, ws in enumerate(weights):
        for group, weight in ws:
            groups[group].add([i], weight, "REPLACE")


def empty(name, at, parent=None):
    e = bpy.data.objects.new(name, None)
    e.empty_display_size = 0.02
    e.location = at
    bpy.context.scene.collection.objects.link(e)
    if parent:
        e.parent = parent
    return e


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


def check_colours(path, obj):
    """Reads the written file back: every vertex must carry a colour painted at its place."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from props_check import Glb
    mesh = obj.data
    layer = mesh.color_attributes["Col"]
    cell = 0.005
    painted = {}
    for loop in mesh.loops:
        co = obj.matrix_world @ mesh.vertices[loop.vertex_index].co
        at = (co.x, co.z, -co.y)  # the file is Y up, forward +Z
        key = tuple(math.floor(v / cell) for v in at)
        painted.setdefault(key, []).append((at, layer.data[loop.index].color[:3]))
    glb = Glb(path)
    wrong = 0
    for gmesh in glb.list("meshes"):
        for prim in gmesh["primitives"]:
            positions = glb.accessor_floats(prim["attributes"]["POSITION"])
            colours = glb.accessor_floats(prim["attributes"]["COLOR_0"])
            for p, c in zip(positions, colours):
                k = [math.floor(v / cell) for v in p]
                near = [entry for dx in (-1, 0, 1) for dy in (-1, 0, 1) for dz in (-1, 0, 1)
                        for entry in painted.get((k[0] + dx, k[1] + dy, k[2] + dz), [])]
                if not any(max(abs(a - b) for a, b in zip(at, p)) < 1e-4 and
                           all(abs(a - b / 65535.0) < 0.006 for a, b in zip(w, c)) for at, w in near):
                    wrong += 1
    if wrong:
        raise RuntimeError("%s: %d vertices came out of the exporter with colours not painted there" % (path, wrong))


def export(path, animations=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=True, export_colors=True,
        export_normals=True, export_texcoords=False, export_materials="EXPORT", export_cameras=False,
        export_lights=False, export_extras=False, export_animations=animations, export_skins=animations,
        export_force_sampling=True, export_nla_strips=True, export_def_bones=False,
        export_optimize_animation_size=False, export_current_frame=False)
    for obj in bpy.context.scene.objects:
        if obj.type == "MESH":
            check_colours(path, obj)
    print("wrote", path, os.path.getsize(path), "bytes")
