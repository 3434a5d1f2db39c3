"""Placed templates: a subtree marked in the scenes being laid out is written once as a template file
under content/templates/, and each scene places it with overrides of what its copy does differently.

A template holds what every copy of it has in common: the objects, components and fields all copies
share (a field that names an object outside the copy is the placement's, unless the object is exported
by a name every copy's scene exports: "@LevelController" reaches the controller of the scene placing it). What one copy has
beyond it becomes its placement's overrides and added objects, so a placement builds the same objects
the full subtree did.
"""

import json
import os
import re

from scenes.base import Ref, named, slug


class Instance:
    """One marked subtree of a scene: its objects by key (the path of names from the root, the root's
    name written "{}" where a name starts with it)."""

    def __init__(self, scene, root, path):
        self.scene, self.root, self.path = scene, root, path
        below = {root}
        self.objects = []
        for o in scene.objects:
            if o["id"] == root or o.get("parent") in below:
                below.add(o["id"])
                self.objects.append(o)
        self.members = below
        root_name = scene.objects[root - 1]["name"]
        self.key = {}
        seen = {}
        for o in self.objects:
            if o["id"] == root:
                self.key[o["id"]] = ""
                continue
            name = o["name"]
            # "Front Door Pivot" of "Front Door", "Kitchen Key Model" of "Kitchen Key Pickup"
            for prefix in (root_name, root_name.rsplit(" ", 1)[0]):
                if name.startswith(prefix + " "):
                    name = "{}" + name[len(prefix):]
                    break
            base = self.key[o["parent"]] + "/" + name
            seen[base] = seen.get(base, 0) + 1
            self.key[o["id"]] = base if seen[base] == 1 else "%s#%d" % (base, seen[base])
        self.by_key = {k: oid for oid, k in self.key.items()}
        self.exports = {o["id"]: o["export"] for o in scene.objects if "export" in o}

    def exported(self, value):
        """value with references to exported objects outside the copy as "@name", as every scene placing
        the template can write them."""
        if isinstance(value, Ref):
            return "@" + self.exports[value] if value not in self.members and value in self.exports else value
        if isinstance(value, dict):
            return {k: self.exported(v) for k, v in value.items()}
        if isinstance(value, (list, tuple)):
            return [self.exported(v) for v in value]
        return value

    def norm(self, value):
        """value with references inside the copy as their keys and those to exported objects outside by
        name; None where it names another object outside."""
        if isinstance(value, Ref):
            if value in self.members:
                return {"$in": self.key[value]}
            return "@" + self.exports[value] if value in self.exports else None
        if isinstance(value, dict):
            out = {}
            for k, v in value.items():
                n = self.norm(v)
                if n is None and v is not None:
                    return None
                out[k] = n
            return out
        if isinstance(value, (list, tuple)):
            out = []
            for v in value:
                n = self.norm(v)
                if n is None and v is not None:
                    return None
                out.append(n)
            return out
        return value


def _same(values):
    first = json.dumps(values[0], sort_keys=True)
    return all(json.dumps(v, sort_keys=True) == first for v in values[1:])


def _most_common(values):
    texts = [json.dumps(v, sort_keys=True) for v in values]
    return values[max(range(len(values)), key=lambda i: (texts.count(texts[i]), -i))]


class Template:
    """The common part of every copy of one template path."""

    def __init__(self, path, instances):
        self.path = path
        first = instances[0]
        self.keys = [first.key[o["id"]] for o in first.objects
                     if all(first.key[o["id"]] in i.by_key for i in instances)]
        self.common = set(self.keys)
        self.objects = {}  # key -> the template's own object data, references as keys
        for key in self.keys:
            copies = [i.scene.objects[i.by_key[key] - 1] for i in instances]
            o = {"name": copies[0]["name"]}
            # A copy's place is its placement's own.
            for k in ("tag", "layer", "active", "transform") if key else ("tag", "layer", "active"):
                if k in copies[0]:
                    o[k] = copies[0][k]
            types = []
            for n, c in enumerate(copies[0]["components"]):
                if all(n < len(x["components"]) and x["components"][n]["type"] == c["type"] for x in copies):
                    types.append(c["type"])
                else:
                    break
            comps = []
            for n, type_name in enumerate(types):
                c = {"type": type_name}
                if "enabled" in copies[0]["components"][n]:
                    c["enabled"] = copies[0]["components"][n]["enabled"]
                fields = {}
                for f, v in copies[0]["components"][n].get("fields", {}).items():
                    values = []
                    for inst, x in zip(instances, copies):
                        xf = x["components"][n].get("fields", {})
                        values.append(inst.norm(xf[f]) if f in xf else None)
                    # The value most copies set (the first of equals) where every copy sets it to something
                    # inside or exported; the others override it.
                    if all(v is not None for v in values):
                        common = _most_common(values)
                        if self._inside(common):
                            fields[f] = common
                if fields:
                    c["fields"] = fields
                comps.append(c)
            o["components"] = comps
            self.objects[key] = o
        self.ids = self._ids()

    def _inside(self, value):
        """Whether every reference of a normalised value names an object the template has."""
        if isinstance(value, dict):
            if "$in" in value and len(value) == 1:
                return value["$in"] in self.common
            return all(self._inside(v) for v in value.values())
        if isinstance(value, list):
            return all(self._inside(v) for v in value)
        return True

    def _own_name(self, key):
        """What an id inside the template is made from: the file's name for the root, the part after the
        root's name for a child named after it ("Pivot" of "Front Door Pivot"), else the object's name."""
        if not key:
            return re.sub(r"(?<=[a-z])(?=[A-Z])", " ", os.path.splitext(os.path.basename(self.path))[0])
        last = key.rsplit("/", 1)[1]
        return last[2:] if last.startswith("{}") else self.objects[key]["name"]

    def _ids(self):
        count = {}
        for key in self.keys:
            s = slug(self._own_name(key))
            count[s] = count.get(s, 0) + 1
        ids, taken = {}, set()
        for key in self.keys:
            base = slug(self._own_name(key))
            if count[base] > 1 and key:
                base = ids[key.rsplit("/", 1)[0]] + "." + base
            oid, n = base, 1
            while oid in taken:
                n += 1
                oid = "%s-%d" % (base, n)
            taken.add(oid)
            ids[key] = oid
        return ids

    def file_objects(self):
        """The template file's objects, root first, references as the template's ids."""
        out = []
        for key in self.keys:
            o = self.objects[key]
            head = {"id": self.ids[key], "name": o["name"]}
            if key:
                head["parent"] = self.ids[key.rsplit("/", 1)[0]]
            for k in ("tag", "layer", "active", "transform"):
                if k in o:
                    head[k] = o[k]
            head["components"] = [self._named(c) for c in o["components"]]
            out.append(head)
        return out

    def _named(self, value):
        if isinstance(value, dict):
            if "$in" in value and len(value) == 1:
                return self.ids[value["$in"]]
            return {k: self._named(v) for k, v in value.items()}
        if isinstance(value, list):
            return [self._named(v) for v in value]
        return value


TRANSFORM_DEFAULTS = {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]}


def transform_override(template_t, copy_t):
    out = {}
    for k, default in TRANSFORM_DEFAULTS.items():
        a, b = (template_t or {}).get(k, default), (copy_t or {}).get(k, default)
        if a != b:
            out[k] = b
    return out


def added_ids(template, inst):
    """The ids inside the copy of the objects only it has: their names' slugs, clear of the template's ids."""
    taken = set(template.ids.values())
    inner = {}
    for o in inst.objects:
        if inst.key[o["id"]] in template.common:
            continue
        oid, n = slug(o["name"]), 1
        while oid in taken:
            n += 1
            oid = "%s-%d" % (slug(o["name"]), n)
        taken.add(oid)
        inner[o["id"]] = oid
    return inner


def placement(template, inst, named):
    """The placement object of one copy; named(value) writes a value with the scene's ids."""
    root = inst.scene.objects[inst.root - 1]
    rid = inst.root
    troot = template.objects[""]
    p = {"id": None, "template": template.path}
    if root["name"] != troot["name"]:
        p["name"] = root["name"]
    if "parent" in root:
        p["parent"] = named(root["parent"])
    overrides, adds = {}, []
    for o in inst.objects:
        key = inst.key[o["id"]]
        if key not in template.common:
            continue
        t = template.objects[key]
        d = {}
        if o["name"] != t["name"] and key:
            d["name"] = o["name"]
        if o.get("tag", "Untagged") != t.get("tag", "Untagged"):
            d["tag"] = o.get("tag", "Untagged")
        if o.get("layer", "Default") != t.get("layer", "Default"):
            d["layer"] = o.get("layer", "Default")
        if o.get("active", True) != t.get("active", True):
            d["active"] = o.get("active", True)
        tr = transform_override(t.get("transform"), o.get("transform"))
        if tr:
            d["transform"] = tr
        if "export" in o:
            d["export"] = o["export"]
        fields, seen_types = {}, set()
        for n, c in enumerate(o["components"][:len(t["components"])]):
            tc = t["components"][n]
            own = tc.get("fields", {})
            diff = {f: named(inst.exported(v)) for f, v in c.get("fields", {}).items()
                    if f not in own or not _same([inst.norm(v), own[f]])}
            if diff:
                assert c["type"] not in seen_types, (template.path, key, c["type"], "a field of a second component")
                fields[c["type"]] = diff
            seen_types.add(c["type"])
        if fields:
            d["fields"] = fields
        extra = o["components"][len(t["components"]):]
        if extra:
            d["components"] = [named(inst.exported(c)) for c in extra]
        if o["id"] == rid:
            for k in ("tag", "layer", "active", "transform", "export"):
                if k in d:
                    p[k] = d.pop(k)
            if "components" in d:
                p["components"] = d.pop("components")
        if d:
            overrides["" if o["id"] == rid else template.ids[key]] = d
    if overrides:
        p["overrides"] = overrides
    inner = added_ids(template, inst)
    for o in inst.objects:
        if o["id"] not in inner:
            continue
        a = {"id": inner[o["id"]], "name": o["name"]}
        parent = o["parent"]
        if parent != rid:
            a["parent"] = inner[parent] if parent in inner else template.ids[inst.key[parent]]
        for k in ("tag", "layer", "active", "transform", "export"):
            if k in o:
                a[k] = o[k]
        a["components"] = [named(c) for c in o["components"]]
        adds.append(a)
    if adds:
        p["add"] = adds
    return p


def check(template, inst, p, ids):
    """Builds the copy back from the template and its placement p as the engine does, and fails unless
    it is the subtree the scene laid out; ids names the scene's objects (paths into placements)."""
    instance = p["id"]

    def scene_value(value):
        if isinstance(value, dict):
            if "$in" in value and len(value) == 1:
                key = value["$in"]
                return instance if key == "" else instance + "/" + template.ids[key]
            return {k: scene_value(v) for k, v in value.items()}
        if isinstance(value, list):
            return [scene_value(v) for v in value]
        return value

    def settled(o):
        t = {k: (o.get("transform") or {}).get(k, d) for k, d in TRANSFORM_DEFAULTS.items()}
        comps = [{"type": c["type"], "enabled": c.get("enabled", True), "fields": c.get("fields", {})}
                 for c in o["components"]]
        return {"name": o["name"], "tag": o.get("tag", "Untagged"), "layer": o.get("layer", "Default"),
                "active": o.get("active", True),
                "transform": t, "components": comps}

    overrides = p.get("overrides", {})
    for o in inst.objects:
        key = inst.key[o["id"]]
        if key not in template.common:
            continue
        built = scene_value(template.objects[key])
        built = dict(built, components=[dict(c, fields=dict(c.get("fields", {}))) for c in built["components"]])
        changes = [p] if key == "" else []
        changes.append(overrides.get("" if key == "" else template.ids[key], {}))
        for d in changes:
            for k in ("name", "tag", "layer", "active"):
                if k in d:
                    built[k] = d[k]
            if "transform" in d:
                built["transform"] = dict(built.get("transform") or {}, **d["transform"])
            for type_name, fields in d.get("fields", {}).items():
                next(c for c in built["components"] if c["type"] == type_name)["fields"].update(fields)
            built["components"] += d.get("components", [])
        want = settled(named(dict(o, components=inst.exported(o["components"])), ids))
        assert settled(built) == want, (template.path, instance, key, settled(built), want)

