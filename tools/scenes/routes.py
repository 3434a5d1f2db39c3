"""Autoplay routes as the levels' generators write them: one step a line, so a route reads like the
walk it is, starting from the main menu."""

import json

from scenes.base import output


def write_route(name, steps, unlocked=None):
    """Writes content/routes/<name>.json; unlocked lists the build indices a fresh store opens
    first (a player who has cleared the levels before)."""
    lines = ",\n".join("    " + json.dumps(step, ensure_ascii=False) for step in steps)
    opened = ' "unlocked": %s,' % json.dumps(unlocked) if unlocked else ""
    with open(output("routes", name + ".json"), "w", encoding="utf-8") as f:
        f.write('{ "name": "%s", "start": "menu",%s\n  "steps": [\n%s ] }\n' % (name, opened, lines))


def menu_steps(level_button, loaded_note):
    """From the first menu to the level the select screen's button opens, until its HUD is up."""
    return [{"tap": "First Low"}, {"tap": "Play"}, {"tap": level_button},
            {"until": "HUD Canvas", "timeout": 30, "note": loaded_note}]


def pick(at, item, note=None):
    """Walks to the (x, z) place of a pickup, takes it and closes its preview."""
    steps = [{"goto": [at[0], 0, at[1]], "within": 0.3}, {"tap": "Pick %s Button" % item}, {"tap": "Preview Close"}]
    if note:
        steps[-1]["note"] = note
    return steps
