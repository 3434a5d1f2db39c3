#!/usr/bin/env python3
"""Writes the front-end and level scenes under content/scenes/, the templates they place under
content/templates/, the autoplay routes, the item icons and the build order.

Usage: make_scenes.py [--out FOLDER]   (default: content/; tools/extra-checks writes into a
temporary folder and compares it with the committed files)

The menu and the four levels share panels, canvases, the player rig, pickups, doors and the hunter:
the modules under tools/scenes/ lay each scene out in full, and each shared piece is written once as
a template that the scenes place with overrides of what they do differently. The JSON files it
writes are what the game loads and what is committed. Run it again after changing a layout, then
`gloam validate`. The output is deterministic.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenes import armed, butcher, companion, fat, follower, generic, graveyard, house, level, maskman, menu  # noqa: E402
from scenes import props, shooter, warehouse  # noqa: E402
from scenes.base import output, set_output, write_all  # noqa: E402


def build_order():
    scenes = ["scenes/MainMenu.json", "scenes/Tutorial.json"] + ["scenes/Level%d.json" % n for n in sorted(level.LEVELS)]
    with open(output("build.json"), "w", encoding="utf-8") as f:
        f.write('{ "scenes": [' + ",\n              ".join('"%s"' % p for p in scenes) + "] }\n")


def main():
    parser = argparse.ArgumentParser(description="Writes the generated scenes, routes, icons and build order.")
    parser.add_argument("--out", help="folder to write into instead of content/")
    args = parser.parse_args()
    if args.out:
        set_output(args.out)
    menu.main_menu()
    menu.menu_backdrop()
    menu.tutorial()
    # The hunters' own layouts come before the levels that place them, so each template is written
    # from its own layout and a level's copies only override it.
    fat.templates()
    armed.templates()
    maskman.templates()
    shooter.templates()
    props.templates()
    for n in sorted(level.LEVELS):
        level.level(n)
        if n == 2:
            house.house_content()
        elif n == 3:
            graveyard.graveyard_content()
        elif n == 4:
            warehouse.warehouse_content()
        else:
            generic.content(n)
    companion.companion_yard()
    butcher.templates()
    follower.follower_range()
    write_all()
    build_order()


if __name__ == "__main__":
    main()
