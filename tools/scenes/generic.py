"""The content scene of a level without a layout of its own: floor, walls, clear zone, lights."""

from scenes.base import Scene, call, comp
from scenes.level import BOUNDARY, FLOOR, LEVELS, WALL, solid


def ground_and_exit(s, plan, floor=FLOOR, boundary=None):
    """What every outdoor content scene has: the floor, the walls that keep the player on it, the
    zone whose entry clears the level, the level's fog and ambient light, the moon, and the
    decoration the low presets leave out. Returns the level link the clear zone calls."""
    link = s.add("Level Link", components=[comp("LevelLink")])
    # Boxes are scaled to size so the drawn unit cube and the unit collider match.
    s.add("Floor", position=[0, -0.5, 0], scale=[40, 1, 40], components=solid(floor))
    for name, pos, size in boundary if boundary is not None else BOUNDARY:
        s.add(name, position=pos, scale=size, components=solid(WALL))
    s.add("Clear Zone", position=plan["clear"],
          components=[comp("BoxCollider", isTrigger=True, size=[3, 3, 3]),
                      comp("LevelClearZone", onPlayerEnter=[call(link, "LevelLink", "LevelClear")])])
    s.add("Moon", rotation=[50, 20, 0], components=[comp("Light", type="Directional", color="#6f7fa8",
                                                         intensity=0.15)])
    # Costly decoration the low presets leave out.
    s.add("Hanging Fog Cards", position=[0, 2, 4], components=[comp("Low")])
    s.add("Debris", position=[-3, 0, 6], components=[comp("Potato")])
    return link


def content(n):
    plan = LEVELS[n]
    s = Scene("Level%dContent" % n)
    ground_and_exit(s, plan)
    for name, pos, size in plan["walls"]:
        s.add(name, position=pos, scale=size, components=solid(WALL))
    s.add("Content Settings", components=[comp("RenderSettings", fog=True, fogColor="#07080c", fogDensity=0.045,
                                               ambientLight="#0c0e14")])
    glow = s.add("Glow Lamp", position=[2, 3, 0], components=[comp("Light", color="#ff6a2a", intensity=0.8, range=8)])
    s.add("Entry Lamp", position=[plan["start"][0], 3, plan["start"][2] + 3],
          components=[comp("Light", type="Point", color="#c8d0ff", intensity=0.6, range=7)])
    probe = s.add("Exit Probe", position=plan["clear"], components=[comp("ReflectionProbe", resolution=64),
                                                                     comp("ReflectionUpdate")])
    s.add("Glow Reflection", glow, components=[comp("Reflection", ReflectionProbe=probe)])
    s.write()
