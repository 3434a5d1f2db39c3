"""The graveyard (Level3): a walled churchyard at night under a low mist, rows of gravestones with a
lane up the middle, a chapel to the north, dead trees and a few warm lamps; beyond its north wall
the field of the dead, where the horde wanders among open graves, reached only through a broken
stretch of the wall in the north-west; and the locked gate in the east wall, whose key lies on
the chapel's altar and whose lane beyond clears the level. The starter kit lies along the west
side, so the rows keep east of it.

The level scene holds the gate key, the message line, the door line and the kill count on the
level-clear panel; the content scene holds the ground, the walls, the zombies, the gate and the
zones, which reach the level scene by the names it exports ("@Messages" ...)."""


from scenes import inventory, routes
from scenes.base import WHITE, Scene, call, comp
from scenes.routes import pick, write_route
from scenes.generic import ground_and_exit
from scenes.graveyard_squad import squad
from scenes.house import door, marker, zone
from scenes.level import LEVELS, solid
from scenes.models import collider, model_renderer
from scenes.zombies import corpse, zombie

GRASS = "#1f241c"
STONE = "#4b4d4a"
BARK = "#2a221c"
GATE_STONE = "#5a5750"

EARTH = "#15120e"
GRAVE_DARK = "#050404"

# The churchyard wall: low dark stone, the iron fence on top of its line drawn from the model.
WALL_HEIGHT = 1.4
# The broken stretch of the north wall (x from, to) that leads into the field of the dead, and
# the gate in the east wall (z of its middle).
BREACH = (-18.6, -15.4)
GATE_Z = 9.0
GATE_WIDTH = 1.4
# The field of the dead beyond the north wall, and the lane beyond the gate (x0, x1, z0, z1).
FIELD = (-20.0, 20.0, 20.0, 56.0)
LANE = (20.0, 28.0, 5.0, 13.0)


def wall_box(name, x0, x1, z0, z1):
    return (name, [round((x0 + x1) / 2, 2), WALL_HEIGHT / 2, round((z0 + z1) / 2, 2)],
            [round(x1 - x0, 2), WALL_HEIGHT, round(z1 - z0, 2)])


GATE_LOW, GATE_HIGH = GATE_Z - GATE_WIDTH / 2, GATE_Z + GATE_WIDTH / 2
BOUNDARY = [wall_box("Wall North West", -20, BREACH[0], 19.6, 20.0),
            wall_box("Wall North", BREACH[1], 20, 19.6, 20.0),
            wall_box("Wall South", -20, 20, -20.0, -19.6),
            wall_box("Wall East", 19.6, 20.0, -20, GATE_LOW),
            wall_box("Wall East North", 19.6, 20.0, GATE_HIGH, 20),
            wall_box("Wall West", -20.0, -19.6, -20, 20),
            wall_box("Field Wall West", -20.0, -19.6, FIELD[2], FIELD[3]),
            wall_box("Field Wall East", 19.6, 20.0, FIELD[2], FIELD[3]),
            wall_box("Field Wall North", -20, 20, FIELD[3] - 0.4, FIELD[3]),
            wall_box("Lane Wall North", LANE[0], LANE[1], LANE[3] - 0.4, LANE[3]),
            wall_box("Lane Wall South", LANE[0], LANE[1], LANE[2], LANE[2] + 0.4),
            wall_box("Lane Wall East", LANE[1] - 0.4, LANE[1], LANE[2], LANE[3])]
FENCES = [("Fence North West", (-20, 19.8), (BREACH[0], 19.8)), ("Fence North", (BREACH[1], 19.8), (20, 19.8)),
          ("Fence South", (-20, -19.8), (20, -19.8)), ("Fence East", (19.8, -20), (19.8, GATE_LOW)),
          ("Fence East North", (19.8, GATE_HIGH), (19.8, 20)), ("Fence West", (-19.8, -20), (-19.8, 20)),
          ("Field Fence West", (-19.8, FIELD[2]), (-19.8, FIELD[3])),
          ("Field Fence East", (19.8, FIELD[2]), (19.8, FIELD[3])),
          ("Field Fence North", (-20, FIELD[3] - 0.2), (20, FIELD[3] - 0.2))]

# The horde: rows of wanderers across the field, far enough from the north wall (z >= 29) that
# none of them notices a player anywhere in the churchyard (the chapel's back wall is at 17.5).
HORDE_ROWS_Z = [29.0, 33.5, 38.0, 42.5, 47.0]
HORDE_COLUMNS_X = [-16.5 + 3 * i for i in range(12)]
# Lying and eating ones just inside the breach, where a player walking in meets them first.
HORDE_GUARDS = [("Field Lying 1", [-14.0, 0, 23.5], 60, "ZombieDead", "c"),
                ("Field Lying 2", [-18.2, 0, 25.5], -150, "ZombieDead", "a"),
                ("Field Eater", [-11.5, 0, 25.0], 200, "zombieEating", "b"),
                # Stands still until the player comes within its reach, then runs straight at them.
                ("Field Runner", [-7.5, 0, 30.0], 170, "companionAi", "a")]
# The spawner's zombies: their own template, and how many of them may walk at once.
HORDE_TEMPLATE = "templates/HordeZombie.json"
RISEN_CAP = 10
OPEN_GRAVES = [(-13.5, 31.2), (-4.5, 35.8), (4.5, 31.2), (13.5, 40.2), (-10.5, 44.8), (7.5, 44.8), (0.0, 40.2),
               (-16.5, 40.2)]

# Rows of stones east of the kit, with a lane up the middle (x = 6.2) from the south wall to the
# chapel; jittered by a fixed sequence so every run lays them the same.
ROWS_Z = [-15, -12, -9, -6, -3, 0, 3, 6]
COLUMNS_X = [-1.0, 1.4, 3.8, 8.6, 11.0, 13.4, 15.8]
TREES = [([-2, 0, 12], 5.5), ([17.5, 0, -8], 6), ([-17, 0, -16], 5), ([15.5, 0, 16.5], 6.5), ([0, 0, -17.5], 4.5)]
LAMPS = [("Chapel Lamp", [4, 2.6, 10.4], "#ffb060", 0.9, 8), ("Gate Lamp", [18.6, 3.2, GATE_Z + 1.4], "#ffb060", 0.9, 8),
         ("Lane Lamp", [6.2, 2.4, -4], "#ffb060", 0.9, 8),
         ("Field Lamp West", [-12, 2.6, 27], "#9a3a28", 0.7, 9), ("Field Lamp East", [10, 2.6, 36], "#9a3a28", 0.7, 9)]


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
    # The gate key lies on its front edge (the level scene places it at ALTAR_TOP).
    s.add("Chapel Altar", root, position=[0, 0.45, 2.1], scale=[2, 0.9, 0.6], components=solid(GATE_STONE))


ALTAR_TOP = [4, 0.9, 16.35]


def trees(s):
    for i, (at, height) in enumerate(TREES, start=1):
        tree = s.add("Dead Tree %d" % i, position=at)
        s.add("Dead Tree %d Trunk" % i, tree, position=[0, height / 2, 0], scale=[0.35, height, 0.35],
              components=solid(BARK))
        for j, (y, yaw, length) in enumerate([(0.55, 30, 2.2), (0.7, 150, 1.8), (0.85, 260, 1.5)], start=1):
            s.add("Dead Tree %d Branch %d" % (i, j), tree, position=[0, round(height * y, 2), 0],
                  rotation=[0, yaw, 35], scale=[length, 0.14, 0.14],
                  components=[comp("MeshRenderer", mesh="Box", material={"color": BARK})])


def gate(s, refs, show, priority):
    """The gate in the east wall: stone pillars and an arch round a locked door that the key from
    the chapel opens, and the lane beyond it."""
    for side, dz in (("South", -1.0), ("North", 1.0)):
        s.add("Gate Pillar " + side, position=[19.8, 1.5, GATE_Z + dz], scale=[0.6, 3, 0.6],
              components=solid(GATE_STONE))
    s.add("Gate Arch", position=[19.8, 3.2, GATE_Z], scale=[0.6, 0.4, 2.6],
          components=[comp("MeshRenderer", mesh="Box", material={"color": GATE_STONE})])
    d, _ = door(s, refs, "vSimpleDoor", "Graveyard Gate", [19.8, 0, GATE_Z], 90, OpenButton=refs["door_button"],
                IsDoorLocked=True, UnlockObjectName=GATE_KEY,
                **{"UnlockObjectName" + f[len("itemName"):]: t
                   for f, t in zip(inventory.LANGUAGE_FIELDS, inventory.TRANSLATED[GATE_KEY])},
                closedDoorMsg=[show("THE GATE IS LOCKED. THE KEY IS IN THE CHAPEL", "graveyard.chapel"), priority(1)],
                onOpen=[priority(3)], Inventoryslots=refs["bag"])
    s.export(d, "GraveyardGate")
    x0, x1, z0, z1 = LANE
    s.add("Lane Floor", position=[(x0 + x1) / 2, -0.5, (z0 + z1) / 2], scale=[x1 - x0, 1, z1 - z0],
          components=solid(GRASS))


def field_of_the_dead(s):
    """The field beyond the north wall: its ground, open graves with their mounds, and the horde."""
    x0, x1, z0, z1 = FIELD
    s.add("Field Floor", position=[(x0 + x1) / 2, -0.5, (z0 + z1) / 2], scale=[x1 - x0, 1, z1 - z0],
          components=solid(GRASS))
    for i, (x, z) in enumerate(OPEN_GRAVES, start=1):
        s.add("Open Grave %d" % i, position=[x, 0.005, z], scale=[1.0, 0.01, 2.1],
              components=[comp("MeshRenderer", mesh="Box", material={"color": GRAVE_DARK})])
        s.add("Grave Mound %d" % i, position=[x + 1.1, 0.2, z], scale=[0.8, 0.4, 2.0], components=solid(EARTH))
    i = 0
    for row, z in enumerate(HORDE_ROWS_Z):
        for col, x in enumerate(HORDE_COLUMNS_X):
            i += 1
            at = [round(x + jitter(i + 211, 0.6), 2), 0, round(z + jitter(i + 307, 0.8), 2)]
            # Each shuffles between two spots a metre and a half apart, with its own wait.
            sway = 0.75 if (row + col) % 2 else -0.75
            root = zombie(s, "Horde Zombie %d" % i, at, yaw=int(jitter(i + 401, 180)), model="abc"[i % 3],
                          walk_points=[(round(at[0] + sway, 2), 0, at[2]), (round(at[0] - sway, 2), 0, at[2])])
            s.field(root, "ZombieAI", "Timeleft", 2.0 + i % 5)
            counted(s, root)
    for name, at, yaw, mode, model in HORDE_GUARDS:
        counted(s, zombie(s, name, at, yaw=yaw, mode=mode, model=model))
    return spawner(s)


def spawner(s):
    """More of them climb out of the graves at the far end once the player is in the field; each
    hunts the player from anywhere. Returns the spawner, which waits switched off."""
    holder = s.add("Horde Template Holder", active=False)
    kind = counted(s, zombie(s, "Risen Zombie", [0, 0, 0], model="b"))
    s.objects[kind - 1]["parent"] = holder
    # Its own template, so every copy the spawner makes counts its own death.
    s.placed[kind] = HORDE_TEMPLATE
    risen = s.add("Risen Zombies")
    points = [s.add("Grave Spawn %d" % (i + 1), position=[x, 0, 53.0]) for i, x in enumerate((-15, -5, 5, 15))]
    return s.add("Horde Spawner", active=False, components=[
        comp("GenerateZombies", prefebs=[HORDE_TEMPLATE], points=points, maxZombies=RISEN_CAP, zombieParent=risen,
             startInvoke=2.0, generateInvoke=3.0)])


def counted(s, root):
    """Wires the zombie's death into the level's kill count, naming the zombie itself."""
    s.field(root, "ZombieAI", "OnDeath", [dict(call(KILL_COUNTER, "KillCounter", "CountKill"), argument={"object": root})])
    return root


def zombies(s):
    """One wandering the lane and the chapel path, one eating under the north-west tree, one lying in
    the way to the gate that gets up, and one standing inert among the east rows (returned)."""
    counted(s, zombie(s, "Zombie Wanderer", [6.2, 0, -13], walk_points=[(6.2, 0, 4), (-5, 0, 8), (6.2, 0, -13)]))
    counted(s, zombie(s, "Zombie Eater", [-3.5, 0, 10.5], yaw=120, mode="zombieEating", model="b"))
    counted(s, zombie(s, "Zombie Lying", [10, 0, 8.5], yaw=-40, mode="ZombieDead", model="c"))
    dummy = zombie(s, "Zombie Dummy", [14.6, 0, -4.5], yaw=-90, mode="Dummy", model="b")
    corpse(s)
    return dummy


def story(s, refs, horde_spawner):
    """The objective markers, the zones that speak and the gate, in the content scene."""
    show = shower(refs["messages"])
    huds = s.add("Objective Markers", components=[comp("hudSystemManager")])
    s.export(huds, "ObjectiveMarkers")
    priority = lambda i: call(huds, "hudSystemManager", "updateHudsPriority", i)  # noqa: E731
    markers = [marker(s, "Kit Marker", [-10, 1.4, -6], "KIT"), marker(s, "Chapel Marker", [4, 3.2, 11.5], "CHAPEL"),
               marker(s, "Gate Marker", [19.8, 3.0, GATE_Z], "GATE")]
    s.field(huds, "hudSystemManager", "blHuds", markers)
    zone(s, "Start Zone", LEVELS[3]["start"], [4, 3, 4],
         [comp("Objectivetrigger", DestroyOnTrigger=True,
               onTriggerEnter=[show("TAKE A WEAPON FROM THE KIT BY THE WEST WALL", "graveyard.arm"), priority(0)])])
    zone(s, "Chapel Door Zone", [4, 1, 10.5], [3, 2, 2],
         [comp("Objectivetrigger", DestroyOnTrigger=True,
               onTriggerEnter=[show("THE GATE IS LOCKED. THE KEY IS IN THE CHAPEL", "graveyard.chapel"), priority(1)])])
    zone(s, "Breach Zone", [(BREACH[0] + BREACH[1]) / 2, 1, 18], [4, 2, 2.4],
         [comp("trigger", OnEnter=[show("THE FIELD BEYOND IS FULL OF THEM", "graveyard.horde"),
                                   call(horde_spawner, "GameObject", "setActive", True)])])
    gate(s, refs, show, priority)
    # The way out opens with the player's health step: its zone and marker, and a lamp over it.
    lamp = s.add("Way Out Lamp", position=[LANE[1] - 1.5, 2.6, GATE_Z], active=False,
                 components=[comp("Light", type="Point", color="#c8d0ff", intensity=0.8, range=7)])
    s.export(lamp, "WayOutLamp")
    clear = named(s, "Clear Zone")
    s.objects[clear - 1]["active"] = False
    s.component(clear, comp("HudMarker", text="EXIT", offset=[0, 1.5, 0], color=WHITE, enabled=False))
    s.export(clear, "WayOut")


def shower(messages):
    return lambda text, key: call(messages, "UI_Manager", "ShowTextInfo", text, key=key)


def graveyard_content():
    plan = LEVELS[3]
    s = Scene("Level3Content")
    ground_and_exit(s, plan, floor=GRASS, boundary=BOUNDARY)
    s.add("Navigation Surface", components=[comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.7,
                                                 agentMaxClimb=0.35, cellSize=0.1, cellHeight=0.05)])
    for name, start, end in FENCES:
        fence_line(s, name, start, end)
    stones(s)
    chapel(s)
    trees(s)
    squad(s, zombies(s))
    story(s, LEVEL, field_of_the_dead(s))
    # Mist that swallows the far rows, a cold dark sky, and a few warm lamps.
    s.add("Content Settings", components=[comp("RenderSettings", fog=True, fogColor="#0b0d12", fogDensity=0.07,
                                               ambientLight="#0a0c12")])
    for name, at, colour, intensity, reach in LAMPS:
        s.add(name, position=at, components=[comp("Light", type="Point", color=colour, intensity=intensity,
                                                   range=reach)])
    s.write()
    write_routes()


GATE_KEY = "Gate Key"
KILL_COUNTER = "@KillCounter"
# What the content scene reaches in the level scene by name.
LEVEL = {"messages": "@Messages", "door_text": "@DoorMessage", "door_button": "@DoorButton",
         "bag": ["@BagCell%d" % (i + 1) for i in range(inventory.BAG_CELLS)]}


def graveyard_level(s, refs, clear_panel):
    """Adds the message line, the door line, the gate key and the kill count to the level scene, and
    exports what the content scene's zones, gate and zombies reach."""
    hud, ui = refs["hud"], refs["ui"]
    line = s.label("Message Line", hud, "", at=(0, 260), size=(1400, 70), font_size=40)
    messages = s.add("UI Manager", components=[comp("UI_Manager", mainText=line)])
    door_text = s.label("Door Message", hud, "", at=(0, -440), size=(700, 60), font_size=34)
    s.component(door_text, comp("RemoveText"))
    for oid, name in [(messages, "Messages"), (door_text, "DoorMessage")]:
        s.export(oid, name)
    s.export(named(s, "Door Button"), "DoorButton")
    for i, cell in enumerate(o["id"] for o in s.objects if o["name"].startswith("Bag Cell ")):
        s.export(cell, "BagCell%d" % (i + 1))

    show = shower(messages)
    priority = lambda i: call("@ObjectiveMarkers", "hudSystemManager", "updateHudsPriority", i)  # noqa: E731
    # Armed, the player is sent on to the chapel; with the key, to the gate.
    after_pick(s, "Pick Handgun Button", [show("THE GATE IS LOCKED. THE KEY IS IN THE CHAPEL", "graveyard.chapel"),
                                          priority(1)])
    inventory.item(s, refs, "key", ALTAR_TOP, name=GATE_KEY, door="@GraveyardGate")
    after_pick(s, "Pick Gate Key Button", [show("THE GATE, IN THE EAST WALL", "graveyard.gate"), priority(2)])

    # A second in, the player is hurt; once healed above 80 (the controller's recovery does it at
    # once) the way out of the lane opens and its lamp lights.
    way_out = s.add("Way Out Cutscene", components=[comp("CutscenePlayer", cutscenes=[{
        "name": "Way Out", "length": 1.0,
        "cues": [{"time": 0.0, "action": [call("@WayOutLamp", "GameObject", "setActive", True)]}]}])])
    s.component(refs["player"], comp("HealthDecrease", levelClearTrigger="@WayOut", doorScene=way_out))
    # Holds the player still through the stealth kill.
    s.component(refs["player"], comp("PlayerManager"))

    s.label("Kill Count Title", clear_panel, "ZOMBIES KILLED", at=(-90, 200), size=(560, 60), font_size=40,
            key="level_clear.kills")
    tally = s.label("Kill Count", clear_panel, "0", at=(260, 200), size=(140, 60), font_size=40)
    counter = s.add("Kill Counter", components=[comp("KillCounter", label=tally)])
    s.export(counter, "KillCounter")


def named(s, name):
    return next(o["id"] for o in s.objects if o["name"] == name)


def after_pick(s, button, calls):
    """Adds calls to a pick button's click, after it has taken its item."""
    oid = named(s, button)
    click = next(c for c in s.objects[oid - 1]["components"] if c["type"] == "Button")
    click["fields"]["onClick"] = click["fields"]["onClick"] + list(calls)


def write_routes():
    # A player who has cleared the house finds the graveyard open.
    for name, steps in (("Level3", clear_route()), ("Level3-overrun", overrun_route()),
                        ("Level3-switch", switch_route())):
        write_route(name, steps, unlocked=[3])


def menu_steps():
    # The level select's second level is the graveyard.
    return routes.menu_steps("Level 2", "the graveyard is loaded")


def clear_route():
    """Arms the player from the kit, shoots what comes, takes the key from the chapel's altar and
    leaves through the gate."""
    clear = LEVELS[3]["clear"]
    return menu_steps() + pick((-11.8, -7.5), "Handgun", "the handgun is picked up") + \
        pick((-8.2, -7.5), "Handgun Ammo") + [
            {"tap": "Inventary Button"},
            {"tap": "Bag Cell 1"},
            {"tap": "Inventory Use", "note": "the handgun ammo is used"},
            {"tap": "Weapon Button", "note": "the handgun in hand"},
            # In clear view of the one eating under the tree, beyond the reach at which it rises.
            {"goto": [-3.5, 0, 4]},
            {"fire": "nearest", "within": 8, "timeout": 30, "note": "the eater is down"},
            {"fire": "nearest", "within": 18, "timeout": 60, "note": "the wanderer is down"},
            # The butcher, patrolling before the chapel, sees the player here and charges.
            {"wait": 3},
            {"fire": "nearest", "within": 18, "timeout": 60, "note": "the butcher is down"},
            {"goto": [4, 0, 9.5], "note": "at the chapel door"},
            {"goto": [4, 0, 13]},
        ] + pick((ALTAR_TOP[0], ALTAR_TOP[2] - 0.75), "Gate Key", "the gate key is in the bag") + [
            {"goto": [4, 0, 9.5]},
            # The one lying in the way to the gate was shot from the tree already.
            {"goto": [7.5, 0, GATE_Z + 0.8]},
            {"goto": [17, 0, GATE_Z]},
            {"goto": [18.6, 0, GATE_Z]},
            {"tap": "Door Button", "note": "the gate key opens the gate"},
            # Arrives (within 0.7) just short of the zone, whose panel then freezes the walk.
            {"goto": [clear[0] - 1.3, 0, GATE_Z], "note": "through the gate"},
            {"until": "Level Clear Panel", "timeout": 5},
            {"expect": "Level Clear Panel"},
        ]


def switch_route():
    """Walks by the companions' gun check unarmed three times, arms, takes the inert one in the east
    rows by stealth with the follower held back, then shows itself to the butcher, which turns on a
    companion before it is shot down."""
    x, z = -10, -10
    there, back = {"goto": [x, 0, -7.9], "within": 0.3}, {"goto": [x, 0, z], "within": 0.3}
    return menu_steps() + [
        there, back, dict(there, note="past the gun check unarmed once"),
        back, dict(there, note="past it unarmed three times"),
    ] + pick((-11.8, -7.5), "Handgun") + pick((-8.2, -7.5), "Handgun Ammo") + [
        {"tap": "Inventary Button"},
        {"tap": "Bag Cell 1"},
        {"tap": "Inventory Use"},
        {"tap": "Weapon Button", "note": "the handgun in hand"},
        {"goto": [-6, 0, -16.5]},
        {"goto": [-2, 0, -18.6], "note": "the follower holds back"},
        # The player walks about a metre a second: the long legs get the time they need.
        {"goto": [16.5, 0, -18.6], "timeout": 40},
        {"goto": [18.6, 0, -16]},
        {"goto": [18.6, 0, -4.5], "timeout": 30},
        {"goto": [16.0, 0, -4.5], "within": 0.3},
        {"wait": 2, "note": "the stealth kill has played"},
        {"goto": [17.6, 0, -4.5]},
        {"goto": [17.3, 0, 3]},
        {"wait": 4},
        {"fire": "nearest", "within": 18, "timeout": 60, "note": "the butcher is down"},
        {"expect": "HUD Canvas"},
    ]


def overrun_route():
    """Walks unarmed up the west wall and through the breach into the field of the dead."""
    x = (BREACH[0] + BREACH[1]) / 2
    # Up the west wall, clear of the kit's target boards.
    return menu_steps() + [
        {"goto": [-17.8, 0, -10]},
        {"goto": [-17.8, 0, 6]},
        {"goto": [-17.8, 0, 14]},
        {"goto": [x, 0, 17]},
        {"goto": [x, 0, 22], "note": "through the broken wall"},
        {"until": "Game Over Panel", "timeout": 60, "note": "the horde overran the player"},
    ]
