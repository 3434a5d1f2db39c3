#!/usr/bin/env python3
"""Writes the front-end and level scenes under content/scenes/ and the build order.

The menu and the four levels repeat the same panels, buttons and settings widgets, so they are
generated here from the modules under tools/scenes/; the JSON files it writes are what the game
loads and what is committed. Run it again after changing a layout, then `gloam validate`. The
output is deterministic.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenes import generic, house, level, menu  # noqa: E402
from scenes.base import CONTENT  # noqa: E402


def build_order():
    scenes = ["scenes/MainMenu.json", "scenes/Tutorial.json"] + ["scenes/Level%d.json" % n for n in sorted(level.LEVELS)]
    with open(os.path.join(CONTENT, "build.json"), "w", encoding="utf-8") as f:
        f.write('{ "scenes": [' + ",\n              ".join('"%s"' % p for p in scenes) + "] }\n")


def main():
    menu.main_menu()
    menu.menu_backdrop()
    menu.tutorial()
    for n in sorted(level.LEVELS):
        level.level(n)
        if n == 2:
            house.house_content()
        else:
            generic.content(n)
    build_order()


if __name__ == "__main__":
    main()
