"""The graveyard (Level3's content scene): a walled churchyard at night under a low mist, rows of
gravestones with a lane up the middle, a chapel to the north, dead trees, a few warm lamps, and the
gate in the north-east whose zone clears the level. The starter kit lies along the west side, so
the rows keep east of it."""

from scenes.base import Scene, comp
from scenes.generic import ground_and_exit
from scenes.level import LEVELS, solid
from scenes.models import collider, model_renderer
from scenes.zombies import corpse, zombie

GRASS = "#1f241c"
STONE = "#4b4d4a"
BARK = "#2a221c"
GATE_STONE = "#5a5750"

# The churchyard wall: low dark stone, the iron fence on top of its line drawn from the model.
WALL_HEIGHT = 1.4
BOUNDARY = [("Wall North", [0, WALL_HEIGHT / 2, 19.8], [40, WALL_HEIGHT, 0.4]),
            ("Wall South", [0, WALL_HEIGHT / 2, -19.8], [40, WALL_HEIGHT, 0.4]),
            ("Wall East", [19.8, WALL_HEIGHT / 2, 0], [0.4, WALL_HEIGHT, 40]),
            ("Wall West", [-19.8, WALL_HEIGHT / 2, 0], [0.4, WALL_HEIGHT, 40])]

# Rows of stones east of the kit, with a lane up the middle (x = 6.2) from the south wall to the
# chapel; jittered by a fixed sequence so every run lays them the same.
ROWS_Z = [-15, -12, -9, -6, -3, 0, 3, 6]
COLUMNS_X = [-1.0, 1.4, 3.8, 8.6, 11.0, 13.4, 15.8]
TREES = [([-2, 0, 12], 5.5), ([17.5, 0, -8], 6), ([-17, 0, -16], 5), ([17, 0, 9], 6.5), ([0, 0, -17.5], 4.5)]
LAMPS = [("Chapel Lamp", [4, 2.6, 10.4]), ("Gate Lamp", [12, 3.2, 13.2]), ("Lane Lamp", [6.2, 2.4, -4])]


def jitter(i, scale):
    """A fixed pseudo-random value in [-scale, scale] for index i."""
    v = (i * 2654435761) % 4294967296 / 4294967296.0
    return round((v * 2 - 1) * scale, 2)


def fence_line(s, name, start, end):
    """Iron fence sections (2 m each) along the top of the wall from start to end, (x, z) pairs."""
    (x0, z0), (x1, z1) = start, end
    count = int(round(max(abs(x1 - x0), abs(z1 - z0)) / 2))
    yaw = 0 if abs(x1 - x0) > abs(z1 - z0) else 90
    for i in range(count):
        t = (i + 0.5) / count
        s.add("%s %d" % (name, i + 1), position=[round(x0 + (x1 - x0) * t, 2), WALL_HEIGHT, round(z0 + (z1 - z0) * t, 2)],
              rotation=[0, yaw, 0] if yaw else None, components=[model_renderer("models/props/fence.glb")])


def stones(s):
    i = 0
    for row, z in enumerate(ROWS_Z):
        for col, x in enumerate(COLUMNS_X):
            i += 1
            model = "models/props/gravestone_%s.glb" % ("b" if (row * 3 + col) % 4 == 0 else "a")
            s.add("Gravestone %d" % i, position=[round(x + jitter(i, 0.35), 2), 0, round(z + jitter(i + 97, 0.3), 2)],
                  rotation=[0, 180 + jitter(i + 31, 9), 0], components=[model_renderer(model), collider(model)])


def chapel(s):
    """A small stone chapel, its door facing the lane."""
    root = s.add("Chapel", position=[4, 0, 14.5])
    for name, pos, size in [("Chapel Back", [0, 2.5, 3], [8, 5, 0.5]), ("Chapel West", [-3.75, 2.5, 0], [0.5, 5, 6.5]),
                            ("Chapel East", [3.75, 2.5, 0], [0.5, 5, 6.5]),
                            ("Chapel Front West", [-2.4, 2.5, -3], [3.2, 5, 0.5]),
                            ("Chapel Front East", [2.4, 2.5, -3], [3.2, 5, 0.5]),
                            ("Chapel Lintel", [0, 4.3, -3], [1.6, 1.4, 0.5]),
                            ("Chapel Roof", [0, 5.2, 0], [8.6, 0.4, 7])]:
        s.add(name, root, position=pos, scale=size, components=solid(STONE))
    s.add("Chapel Bell Tower", root, position=[0, 6.4, -2.2], scale=[1.6, 2.4, 1.6], components=solid(STONE))


def trees(s):
    for i, (at, height) in enumerate(TREES, start=1):
        tree = s.add("Dead Tree %d" % i, position=at)
        s.add("Dead Tree %d Trunk" % i, tree, position=[0, height / 2, 0], scale=[0.35, height, 0.35],
              components=solid(BARK))
        for j, (y, yaw, length) in enumerate([(0.55, 30, 2.2), (0.7, 150, 1.8), (0.85, 260, 1.5)], start=1):
            s.add("Dead Tree %d Branch %d" % (i, j), tree, position=[0, round(height * y, 2), 0],
                  rotation=[0, yaw, 35], scale=[length, 0.14, 0.14],
                  components=[comp("MeshRenderer", mesh="Box", material={"color": BARK})])


def gate(s, plan):
    x, _, z = plan["clear"]
    for side, dx in (("West", -1.8), ("East", 1.8)):
        s.add("Gate Pillar " + side, position=[x + dx, 1.5, z + 1.5], scale=[0.6, 3, 0.6], components=solid(GATE_STONE))
    s.add("Gate Arch", position=[x, 3.2, z + 1.5], scale=[4.2, 0.4, 0.6],
          components=[comp("MeshRenderer", mesh="Box", material={"color": GATE_STONE})])


def zombies(s):
    """One wandering the lane and the chapel path, one eating under the north-west tree, one lying in
    the way to the gate that gets up, and one standing inert among the east rows."""
    zombie(s, "Zombie Wanderer", [6.2, 0, -13], walk_points=[(6.2, 0, 4), (-5, 0, 8), (6.2, 0, -13)])
    zombie(s, "Zombie Eater", [-3.5, 0, 10.5], yaw=120, mode="zombieEating", model="b")
    zombie(s, "Zombie Lying", [10, 0, 8.5], yaw=-40, mode="ZombieDead", model="c")
    zombie(s, "Zombie Dummy", [17.2, 0, -4.5], yaw=-90, mode="Dummy", model="b")
    corpse(s)


def graveyard_content():
    plan = LEVELS[3]
    s = Scene("Level3Content")
    ground_and_exit(s, plan, floor=GRASS, boundary=BOUNDARY)
    s.add("Navigation Surface", components=[comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.7,
                                                 agentMaxClimb=0.35, cellSize=0.1, cellHeight=0.05)])
    for name, start, end in [("Fence North", (-20, 19.8), (20, 19.8)), ("Fence South", (-20, -19.8), (20, -19.8)),
                             ("Fence East", (19.8, -20), (19.8, 20)), ("Fence West", (-19.8, -20), (-19.8, 20))]:
        fence_line(s, name, start, end)
    stones(s)
    chapel(s)
    trees(s)
    gate(s, plan)
    zombies(s)
    # Mist that swallows the far rows, a cold dark sky, and a few warm lamps.
    s.add("Content Settings", components=[comp("RenderSettings", fog=True, fogColor="#0b0d12", fogDensity=0.07,
                                               ambientLight="#0a0c12")])
    for name, at in LAMPS:
        s.add(name, position=at, components=[comp("Light", type="Point", color="#ffb060", intensity=0.9, range=8)])
    s.write()
