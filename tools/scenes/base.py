"""The scene writer and the small helpers every generated scene uses."""

import json
import os
import re

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
# Where the generated files go: the content folder unless make_scenes.py is told otherwise.
_output = [CONTENT]


def set_output(folder):
    _output[0] = folder


def output(*parts):
    """A path under the output folder; its folder is made if missing."""
    path = os.path.join(_output[0], *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path
CLICK = "audio/click.wav"
LOCKED = "audio/locked.wav"
FLAGS = {"en": "English", "ch": "Chinese", "jb": "Japanese", "Fr": "French", "Ger": "German",
         "Itl": "Italian", "Br": "Portuguese"}
LANGUAGES = ["English", "Chinese", "Japanese", "French", "German", "Italian", "Portuguese"]

PANEL = "#05060aff"
BUTTON = "#2a2d36"
MARKER = "#c8a23c"
WHITE = "#e8e8e8"

# The game's own texts in the seven languages, edited by hand; a label names its entry by key.
with open(os.path.join(CONTENT, "strings.json"), encoding="utf-8") as _f:
    STRINGS = json.load(_f)


def text_fields(text, key):
    """A label's text fields: with a key, the entry's English text (which must be the text written) and the key."""
    if key is None:
        return {"text": text}
    assert STRINGS[key]["English"] == text, (key, text, STRINGS[key]["English"])
    return {"text": text, "stringKey": key}


def call(target, component, method, argument=None, key=None):
    """A scene-event call; key names the string-table entry a text argument passes in the player's language."""
    c = {"target": target, "component": component, "method": method}
    if key is not None:
        c["argument"] = {"string": text_fields(argument, key)["text"], "stringKey": key}
    elif argument is not None:
        kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(argument)]
        c["argument"] = {kind: argument}
    return c


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


class Ref(int):
    """An object of a scene being laid out: its place in the list while the generator works, its string id
    in the file."""


class Scene:
    """Objects of one scene file. Each is written with a string id made from its name (its parent's id and
    the name where several objects share the name), so adding an object changes no other line."""

    def __init__(self, name):
        self.name = name
        self.objects = []
        self.placed = {}  # root -> the template file its subtree is written as

    def place(self, oid, template):
        """Writes the subtree under oid as a placement of the template (a path under content/)."""
        self.placed[oid] = template
        return oid

    def add(self, name, parent=None, components=(), tag=None, active=True, position=None, rotation=None,
            scale=None, layer=None):
        """layer is a layer's name from project.json; unset, the object is on "Default"."""
        oid = Ref(len(self.objects) + 1)
        o = {"id": oid, "name": name}
        if tag:
            o["tag"] = tag
        if layer:
            o["layer"] = layer
        if not active:
            o["active"] = False
        if parent is not None:
            o["parent"] = parent
        t = {}
        if position is not None:
            t["position"] = position
        if rotation is not None:
            t["rotation"] = rotation
        if scale is not None:
            t["scale"] = scale
        if t:
            o["transform"] = t
        o["components"] = list(components)
        self.objects.append(o)
        return oid

    def export(self, oid, name):
        """Lets the other loaded scenes reach the object as "@name"; returns that reference."""
        self.objects[oid - 1]["export"] = name
        return "@" + name

    def component(self, oid, component):
        self.objects[oid - 1]["components"].append(component)

    def shortcut(self, oid, button_name, priority=0):
        """Lets a key or pad button (a named input button) click this button, where a click could reach it; of
        several reachable buttons with one name, only those of the highest priority are clicked."""
        fields = {"buttonName": button_name}
        if priority:
            fields["priority"] = priority
        self.component(oid, comp("ButtonShortcut", **fields))
        return oid

    def outline_texts(self, root):
        """Outlines every text under root, so labels over the lit world still read."""
        below = {root}
        for o in self.objects:
            if o.get("parent") in below:
                below.add(o["id"])
        for o in self.objects:
            if o["id"] in below:
                for c in o["components"]:
                    if c["type"] == "Text":
                        c.setdefault("fields", {})["outline"] = True

    def field(self, oid, type_name, name, value):
        for c in self.objects[oid - 1]["components"]:
            if c["type"] == type_name:
                c.setdefault("fields", {})[name] = value
                return
        raise KeyError(type_name)

    # ---- interface pieces

    def canvas(self, name, sort=0, active=True):
        return self.add(name, components=[comp("RectTransform"), comp("Canvas", sortOrder=sort)], active=active)

    def rect(self, at=(0, 0), size=(320, 90), stretch=False):
        if stretch:
            return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
        return comp("RectTransform", anchoredPosition=list(at), sizeDelta=list(size))

    def panel(self, name, parent, active=False, colour=PANEL):
        return self.add(name, parent, [self.rect(stretch=True), comp("Image", color=colour)], active=active)

    def group(self, name, parent, active=True):
        return self.add(name, parent, [self.rect(stretch=True)], active=active)

    def label(self, name, parent, text, at=(0, 0), size=(600, 80), font_size=36, stretch=False, key=None):
        return self.add(name, parent, [self.rect(at, size, stretch),
                                       comp("Text", **text_fields(text, key), fontSize=font_size,
                                            alignment="MiddleCenter", color=WHITE)])

    def image(self, name, parent, at=(0, 0), size=(80, 80), colour=MARKER, active=True, **fields):
        return self.add(name, parent, [self.rect(at, size), comp("Image", color=colour, **fields)], active=active)

    def button(self, name, parent, text, calls, at=(0, 0), size=(320, 90), active=True, key=None):
        oid = self.add(name, parent, [self.rect(at, size), comp("Image", color=BUTTON), comp("Button", onClick=calls)],
                       active=active)
        self.label(name + " Label", oid, text, stretch=True, font_size=30, key=key)
        return oid

    def marker(self, name, button, active=False):
        """A check mark at the right end of a button: shown while its choice is on. The button's label ends short
        of it, so a long word shrinks rather than running under the mark."""
        width = self.objects[button - 1]["components"][0]["fields"]["sizeDelta"][0]
        cut = width // 2 - (130 - 20 - 6)
        for o in self.objects:
            if o.get("parent") == button and any(c["type"] == "Text" for c in o["components"]):
                o["components"][0]["fields"].update(sizeDelta=[-cut, 0], anchoredPosition=[-cut // 2, 0])
        return self.image(name, button, at=(130, 0), size=(40, 40), active=active)

    def slider(self, name, parent, at, size=(600, 40), active=True, calls=None, **fields):
        oid = self.add(name, parent, [self.rect(at, size), comp("Image", color=BUTTON)], active=active)
        fill = self.add(name + " Fill", oid, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1],
                                                   sizeDelta=[0, 0]),
                                              comp("Image", color=MARKER)])
        fields["fillRect"] = fill
        if calls:
            fields["onValueChanged"] = calls
        self.component(oid, comp("Slider", **fields))
        return oid

    def ids(self, objects):
        """Each object's string id: its name's slug, qualified by its parent's id where the slug is not unique
        among objects, numbered among siblings of one name."""
        count = {}
        for o in objects:
            count[slug(o["name"])] = count.get(slug(o["name"]), 0) + 1
        ids, taken = {}, set()
        for o in objects:
            base = slug(o["name"])
            if count[base] > 1 and o.get("parent") is not None:
                base = ids[o["parent"]] + "." + base
            oid, n = base, 1
            while oid in taken:
                n += 1
                oid = "%s-%d" % (base, n)
            taken.add(oid)
            ids[o["id"]] = oid
        return ids

    def write(self):
        """Queues the scene; write_all() writes it once every scene that shares its templates is laid out."""
        self.scene_file = True
        _pending.append(self)

    def write_templates_only(self):
        """Queues the scene for the templates it places; no scene file is written for it."""
        self.scene_file = False
        _pending.append(self)


_pending = []


def write_all():
    """Writes the queued scenes: each marked subtree as a placement of its template, each template once as
    what all its copies share."""
    from scenes.templates import Instance, Template, added_ids, check, placement
    instances = {}
    for s in _pending:
        s.instances = [Instance(s, root, path) for root, path in s.placed.items()]
        for i in s.instances:
            instances.setdefault(i.path, []).append(i)
    templates = {path: Template(path, found) for path, found in sorted(instances.items())}
    for path, t in templates.items():
        write_file(output(path), t.file_objects())
    for s in (p for p in _pending if p.scene_file):
        inside = {m for i in s.instances for m in i.members if m != i.root}
        top = [o for o in s.objects if o["id"] not in inside]
        ids = s.ids(top)
        # An object of a copy is named by the path "<placement id>/<id inside it>".
        for i in s.instances:
            t, added = templates[i.path], added_ids(templates[i.path], i)
            for m in i.members - {i.root}:
                ids[m] = ids[i.root] + "/" + (t.ids[i.key[m]] if i.key[m] in t.common else added[m])
        roots = {i.root: i for i in s.instances}
        objects = []
        for o in top:
            if o["id"] in roots:
                i = roots[o["id"]]
                p = placement(templates[i.path], i, lambda v: named(v, ids))
                p["id"] = ids[o["id"]]
                check(templates[i.path], i, p, ids)
                objects.append(p)
            else:
                objects.append(named(o, ids))
        write_file(output("scenes", s.name + ".json"), objects)
    _pending.clear()


def write_file(path, objects):
    lines = ['{ "format": 1,', '  "objects": [']
    for i, o in enumerate(objects):
        lines.append(object_text(o, "    ") + ("," if i + 1 < len(objects) else ""))
    lines.append("  ] }")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def object_text(o, indent):
    """One object: its own keys on a line, then a component, an override or an added object a line."""
    lists = ("components", "overrides", "add")
    head = {k: v for k, v in o.items() if k not in lists}
    text = indent + dumps(head)[:-1]
    inner = indent + "  "
    if o.get("components"):
        text += ',\n%s"components": [\n' % inner + ",\n".join(inner + "  " + dumps(c) for c in o["components"]) + " ]"
    if o.get("overrides"):
        text += (',\n%s"overrides": {\n' % inner
                 + ",\n".join(inner + "  " + dumps(k) + ": " + dumps(v) for k, v in o["overrides"].items()) + " }")
    if o.get("add"):
        text += ',\n%s"add": [\n' % inner + ",\n".join(object_text(a, inner + "  ") for a in o["add"]) + " ]"
    return text + " }"


def slug(name):
    """A name as an id: lower case, words joined by "-", only the characters an id may hold."""
    words = re.findall(r"[a-z0-9_]+", name.lower())
    return "-".join(words) or "object"


def named(value, ids):
    """value with every object reference replaced by that object's string id."""
    if isinstance(value, Ref):
        return ids[value]
    if isinstance(value, dict):
        return {k: named(v, ids) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [named(v, ids) for v in value]
    return value


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
