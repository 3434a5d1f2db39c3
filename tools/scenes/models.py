"""Props drawn from the committed models: a model's bounds, read from its file, size the collider
that the navigation bake and the player meet, so a changed model keeps its collider true."""

import json
import os
import struct

from scenes.base import CONTENT, comp


def bounds(model):
    """The box (min, max) round the meshes of a .glb in content, in the engine's axes (the loader
    mirrors glTF's x). Mesh nodes are taken at their translation; props have no rotated parts."""
    with open(os.path.join(CONTENT, model), "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    gltf = json.loads(data[20:20 + length])
    lo, hi = [float("inf")] * 3, [float("-inf")] * 3
    for node in gltf.get("nodes", []):
        if "mesh" not in node:
            continue
        t = node.get("translation", [0, 0, 0])
        for prim in gltf["meshes"][node["mesh"]]["primitives"]:
            acc = gltf["accessors"][prim["attributes"]["POSITION"]]
            for i in range(3):
                lo[i] = min(lo[i], acc["min"][i] + t[i])
                hi[i] = max(hi[i], acc["max"][i] + t[i])
    lo[0], hi[0] = -hi[0], -lo[0]
    return lo, hi


def model_renderer(model, colour=None):
    fields = {"model": model}
    if colour:
        fields["material"] = {"color": colour}
    return comp("MeshRenderer", **fields)


def collider(model):
    """A box collider that fits the model, in the object's own (unscaled) units."""
    lo, hi = bounds(model)
    return comp("BoxCollider", size=[round(b - a, 3) for a, b in zip(lo, hi)],
                center=[round((a + b) / 2, 3) for a, b in zip(lo, hi)])


def prop(s, name, model, floor_at, yaw=0, scale=(1, 1, 1), parent=None, extra=()):
    """A solid prop standing on the floor at `floor_at`, turned by `yaw` degrees."""
    return s.add(name, parent, position=[round(v, 3) for v in floor_at], rotation=[0, yaw, 0] if yaw else None,
                 scale=[round(v, 3) for v in scale] if tuple(scale) != (1, 1, 1) else None,
                 components=[model_renderer(model), collider(model), *extra])
