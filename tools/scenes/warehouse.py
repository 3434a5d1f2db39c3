"""The warehouse (Level4): a dark storage hall under a few weak lamps. Two long rows of tall shelves
split it into a west aisle, the open middle where the starter kit lies, and an east aisle of
shipping containers; a catwalk runs along the north wall. The loading bay in the north-west is shut
off by a partition whose door is locked: its key lies on the crates in the south-west corner, and
the bay beyond the door clears the level.

The hunters keep to the middle and the east: the fat brute walks the east aisle with the player's
companion as its second target, the two squad hunters stand at the north end of the middle (the
one that punches in front, the one that shoots behind it, so a chase passes the alert on), the
hunter that falls and gets up waits by the containers, the shooting patrol and the armed zombie
walk the east aisle and come running at gunfire, and the masked man glides between points among
the containers. A player who keeps to the west aisle and does not shoot reaches the bay unseen.

The level scene holds the message line, the door line, the key, the point near the player the
masked man strikes at, and the kill count on the level-clear panel; the content scene holds the
rest and reaches the level scene by the names it exports ("@Messages" ...)."""


from scenes import inventory, props, routes
from scenes.armed import new_enemy, squad_hunter
from scenes.base import WHITE, Scene, call, comp
from scenes.routes import pick, write_route
from scenes.companion import companion
from scenes.fat import fat
from scenes.generic import ground_and_exit
from scenes.graveyard import after_pick, named, shower
from scenes.house import door, marker, reach_zone, zone
from scenes.level import LEVELS, solid
from scenes.maskman import mask_man
from scenes.models import prop
from scenes.shooter import shooting_patrol

CONCRETE = "#1e1f21"
WALL_GREY = "#34363a"
STEEL = "#2c3136"
CONTAINER_COLOURS = ["#4a2a22", "#23384a", "#3d4226", "#4a3f22"]
LAMP_GLOW = "#ffd9a0"

WALL_HEIGHT = 6.0
# The partition that shuts the loading bay off: along z = PARTITION_Z from the west wall to
# PARTITION_EAST, then north to the north wall; its locked door is at x = BAY_DOOR_X.
PARTITION_Z = 10.5
PARTITION_EAST = -6.0
BAY_DOOR_X = -12.0
DOOR_GAP = 1.6
# The shelf rows (x) and how far along z they run.
SHELF_ROWS_X = (-8.0, 8.0)
SHELF_Z = (-10.0, 8.0)
SHELF_SCALE = (1.0, 1.5, 1.0)
# The crates in the south-west corner, the key on the top one.
KEY_CRATES = [(-16.5, -16.5), (-17.4, -16.5), (-16.9, -15.6)]
KEY_AT = [-16.5, 1.6, -16.5]
# The catwalk along the north wall (x from, to), its deck's height.
CATWALK_X = (-4.0, 18.0)
CATWALK_Y = 3.2
CONTAINERS = [((15.5, -13.0), 0), ((15.5, -5.5), 0), ((15.5, 3.5), 0), ((12.0, 12.5), 90)]
LAMPS = [("Bay Lamp", [-12, 4.2, 15], 0.9, 8), ("Kit Lamp", [0, 4.5, -10], 0.8, 9),
         ("Catwalk Lamp", [6, 5.5, 17.5], 0.6, 8)]
# Bare bulbs whose glow flickers, each over a steady light.
FLICKERING_LAMPS = [("Aisle Lamp West", [-12, 4.2, -4], 0.6, 8), ("Middle Lamp", [0, 4.5, 6], 0.5, 8),
                    ("Container Lamp", [12, 4.5, -4], 0.5, 9), ("East Aisle Lamp", [12, 4.5, -12], 0.5, 8)]
# Barricades nailed across the mouths of the gaps between the containers, facing the middle:
# (z from, z to) of each gap.
BARRICADE_GAPS = ((-10.0, -8.5), (-2.5, 0.5))
CORRIDOR_BARRICADE_Z = 9.5
# The freight lift at the catwalk's west end, and the hazard swinging in the north-east corner.
LIFT_AT = [-2.5, 0, 15.5]
HAZARD_CENTRE = [17.0, 0, 15.0]

# The squad hunters at the north end of the middle: the puncher faces south down it, the shooter
# stands in front of it a little aside with its back to the hall, so the puncher's chase runs
# through the shooter's trigger and alerts it.
HUNTER_MELEE_AT = [3.0, 0, 14.0]
HUNTER_GUN_AT = [3.7, 0, 10.0]
NEW_ENEMY_AT = [12.0, 0, 8.5]
GETUP_AFTER = 4.0
FAT_AT = [12.0, 0, -10.0]
FAT_WAYPOINTS = [(12.0, 0, -10.0), (12.0, 0, 8.0)]
SHOOTER_AT = [18.0, 0, -9.0]
SHOOTER_POINTS = [(18.0, 0, -9.0), (18.0, 0, 8.0)]
# How far the two patrols hear the player's gunfire: across the hall from the east aisle, not from
# the loading bay.
HEARING = 30.0
ZOMBIE1_AT = [11.0, 0, -17.0]
ZOMBIE1_POINTS = [(11.0, 0, -17.0), (18.0, 0, -17.0)]
MASK_AT = [13.5, 0, 0.0]
MASK_POINTS = [(13.0, 0, -2.0), (10.5, 0, 4.0), (13.0, 0, -8.0)]
COMPANION_AT = [1.5, 0, -16.0]

BAY_KEY = "Bay Key"
KILL_COUNTER = "@KillCounter"
# What the content scene reaches in the level scene by name.
LEVEL = {"messages": "@Messages", "door_text": "@DoorMessage", "door_button": "@DoorButton",
         "bag": ["@BagCell%d" % (i + 1) for i in range(inventory.BAG_CELLS)], "player": "@Player",
         "near_player": "@MaskNearPlayer"}


def box(name, x0, x1, y0, y1, z0, z1):
    return (name, [round((x0 + x1) / 2, 2), round((y0 + y1) / 2, 2), round((z0 + z1) / 2, 2)],
            [round(x1 - x0, 2), round(y1 - y0, 2), round(z1 - z0, 2)])


BOUNDARY = [box("Wall North", -20.4, 20.4, 0, WALL_HEIGHT, 20.0, 20.4),
            box("Wall South", -20.4, 20.4, 0, WALL_HEIGHT, -20.4, -20.0),
            box("Wall East", 20.0, 20.4, 0, WALL_HEIGHT, -20.0, 20.0),
            box("Wall West", -20.4, -20.0, 0, WALL_HEIGHT, -20.0, 20.0),
            box("Partition South West", -20.0, BAY_DOOR_X - DOOR_GAP / 2, 0, WALL_HEIGHT, PARTITION_Z - 0.2,
                PARTITION_Z + 0.2),
            box("Partition South East", BAY_DOOR_X + DOOR_GAP / 2, PARTITION_EAST, 0, WALL_HEIGHT,
                PARTITION_Z - 0.2, PARTITION_Z + 0.2),
            box("Partition East", PARTITION_EAST - 0.4, PARTITION_EAST, 0, WALL_HEIGHT, PARTITION_Z - 0.2, 20.0),
            box("Bay Door Lintel", BAY_DOOR_X - DOOR_GAP / 2, BAY_DOOR_X + DOOR_GAP / 2, 2.6, WALL_HEIGHT,
                PARTITION_Z - 0.2, PARTITION_Z + 0.2)]


def shelves(s):
    """Both rows of shelves, end to end along z, the long side facing the aisles."""
    for row, x in enumerate(SHELF_ROWS_X, start=1):
        count = int((SHELF_Z[1] - SHELF_Z[0]) / 1.8) + 1
        for i in range(count):
            prop(s, "Shelf %d-%d" % (row, i + 1), "models/props/shelf.glb", (x, 0, SHELF_Z[0] + 1.8 * i), yaw=90,
                 scale=SHELF_SCALE)


def containers(s):
    """Shipping containers, 6 x 2.6 x 2.4, their doors dark."""
    for i, ((x, z), yaw) in enumerate(CONTAINERS, start=1):
        c = s.add("Container %d" % i, position=[x, 1.3, z], rotation=[0, yaw, 0] if yaw else None,
                  scale=[2.4, 2.6, 6.0], components=solid(CONTAINER_COLOURS[(i - 1) % len(CONTAINER_COLOURS)]))
        s.add("Container %d Ribs" % i, c, position=[0, 0, 0], scale=[1.02, 0.9, 0.96],
              components=[comp("MeshRenderer", mesh="Box", material={"color": "#15171a"})])


def crates(s):
    for i, (x, z) in enumerate(KEY_CRATES, start=1):
        prop(s, "Key Crate %d" % i, "models/props/crate.glb", (x, 0, z), yaw=(i * 17) % 40)
    # One more on top, the key on its lid.
    prop(s, "Key Crate Top", "models/props/crate.glb", (KEY_CRATES[0][0], 0.8, KEY_CRATES[0][1]), yaw=8)
    for i, (x, z) in enumerate([(-2.5, 16.5), (-3.3, 17.4), (16.5, 17.0), (17.4, 16.2), (-15.5, 2.0), (-17.0, -6.0)],
                               start=1):
        prop(s, "Crate %d" % i, "models/props/crate.glb", (x, 0, z), yaw=(i * 23) % 50)


def catwalk(s):
    """A steel deck along the north wall on posts, with a rail; nothing walks up to it."""
    x0, x1 = CATWALK_X
    s.add("Catwalk Deck", position=[(x0 + x1) / 2, CATWALK_Y, 18.8], scale=[x1 - x0, 0.15, 2.0],
          components=solid(STEEL))
    s.add("Catwalk Rail", position=[(x0 + x1) / 2, CATWALK_Y + 1.0, 17.85], scale=[x1 - x0, 0.06, 0.06],
          components=[comp("MeshRenderer", mesh="Box", material={"color": STEEL})])
    for i, x in enumerate(range(int(x0), int(x1) + 1, 4), start=1):
        s.add("Catwalk Post %d" % i, position=[x, CATWALK_Y / 2, 17.9], scale=[0.15, CATWALK_Y, 0.15],
              components=solid(STEEL))


def lamps(s):
    """Weak lamps under the roof, each a glowing shade over its light."""
    for name, at, intensity, reach in LAMPS:
        lamp = s.add(name, position=at, components=[comp("Light", type="Point", color=LAMP_GLOW, intensity=intensity,
                                                         range=reach)])
        s.add(name + " Shade", lamp, position=[0, 0.15, 0], scale=[0.5, 0.12, 0.5],
              components=[comp("MeshRenderer", mesh="Box", castShadows=False,
                               material={"color": "#202020", "emissionColor": LAMP_GLOW})])


def flickering_lamps(s):
    for name, at, intensity, reach in FLICKERING_LAMPS:
        props.emissive_lamp(s, name, at, intensity=intensity, rng=reach)


def barricades(s):
    x = CONTAINERS[0][0][0] - 1.2 + 0.1
    for i, (z0, z1) in enumerate(BARRICADE_GAPS, start=1):
        props.barricade(s, "Container Barricade %d" % i, [x, 0, (z0 + z1) / 2], yaw=90, planks=4, width=z1 - z0)
    # And across the east aisle's north end, shutting the corner with the swinging hook off.
    east = CONTAINERS[0][0][0] + 1.2
    props.barricade(s, "Corridor Barricade", [round((east + 20.0) / 2, 2), 0, CORRIDOR_BARRICADE_Z], planks=4,
                    width=round(20.0 - east, 2))


def freight_lift(s):
    """The lift's car stands at the floor or at the catwalk's deck; its switch sends it to the other."""
    root, switch_id = props.lift(s, "Freight Lift", LIFT_AT)
    # USE pressed on the car, at either stop, works its switch.
    reach_zone(s, "Freight Lift Zone", [LIFT_AT[0], 1, LIFT_AT[2]], [3.4, 2, 3.4], switch_id)
    reach_zone(s, "Freight Lift Deck Zone", [LIFT_AT[0], CATWALK_Y + 1, LIFT_AT[2]], [3.4, 2, 3.4], switch_id)
    floor = next(o["id"] for o in s.objects if o["name"] == "Freight Lift Floor")
    car = s.add("Freight Lift Car Up", position=[LIFT_AT[0], CATWALK_Y, LIFT_AT[2]], scale=[3, 0.2, 3], active=False,
                components=solid(STEEL))
    switch = next(o for o in s.objects if o["name"] == "Freight Lift Switch")
    lift = next(c for c in switch["components"] if c["type"] == "Lift")
    # A press runs what belongs to where the car stands: from the floor it goes up, from the deck down.
    lift["fields"]["LiftDown"] = [call(floor, "GameObject", "setActive", False), call(car, "GameObject", "setActive", True)]
    lift["fields"]["LiftUp"] = [call(car, "GameObject", "setActive", False), call(floor, "GameObject", "setActive", True)]
    for i, (dx, dz) in enumerate([(-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5)], start=1):
        s.add("Freight Lift Rail %d" % i, position=[LIFT_AT[0] + dx, CATWALK_Y / 2 + 0.3, LIFT_AT[2] + dz],
              scale=[0.12, CATWALK_Y + 0.6, 0.12], components=solid(STEEL))
    return root


def armed_zombie(s, name, position, walk_points, yaw=0, health=100):
    """The armed zombie: walks its points, comes running at the player's gunfire and shoots the
    enemies' shared bullet. walk_points are (x, y, z) places. Returns its root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        comp("NavMeshAgent", speed=1.5, radius=0.35, height=1.85, acceleration=10, angularSpeed=240),
        comp("Animator", controller="animators/shooter.json"),
        comp("AudioSource", clip="audio/growl.wav"),
        # The player walking in provokes it.
        comp("SphereCollider", isTrigger=True, radius=3.0, center=[0, 1, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("ZombieAI1"),
        comp("IAmZombie")])
    body = s.add(name + " Body", root, tag="Zombie", components=[
        comp("CapsuleCollider", radius=0.35, height=1.85, center=[0, 0.92, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DamageReceiver", onReceiveDamage=[dict(call(root, "ZombieAI1", "Damage"), argument="passed")])])
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model="models/characters/zombie_c.glb")])
    muzzle = s.add(name + " Muzzle", root, position=[0.25, 1.4, 0.55])
    points = [s.add("%s Walk Point %d" % (name, i + 1), position=list(p)) for i, p in enumerate(walk_points)]
    fields = {"Health": health, "WalkPoints": points, "wolfHowlSound": "audio/growl.wav",
              "wolfGrowlSound": "audio/growl.wav", "colliders": [body], "bulletSpawnPoint": muzzle,
              "bullet": "templates/EnemyBullet.json"}
    for k, v in fields.items():
        s.field(root, "ZombieAI1", k, v)
    return root


def counted(s, root, brain, event="OnDeath"):
    """Wires the enemy's death into the level's kill count, naming the enemy itself."""
    s.field(root, brain, event, [dict(call(KILL_COUNTER, "KillCounter", "CountKill"), argument={"object": root})])
    return root


def points(s, name, places):
    return [s.add("%s %d" % (name, i + 1), position=list(p)) for i, p in enumerate(places)]


def hunters(s, refs):
    player = refs["player"]
    mate = companion(s, "Companion", COMPANION_AT)
    counted(s, fat(s, "Fat Brute", FAT_AT, FAT_WAYPOINTS, player, companion=mate, switch_targets=True), "Fat")
    melee = counted(s, squad_hunter(s, "Hunter Melee", HUNTER_MELEE_AT, shooting=False, yaw=180), "OrvelNewAi", "Death")
    gun = counted(s, squad_hunter(s, "Hunter Gun", HUNTER_GUN_AT, shooting=True), "OrvelNewAi", "Death")
    s.field(melee, "OrvelNewAi", "WalkPoints", points(s, "Hunter Melee Point", [HUNTER_MELEE_AT, (0.0, 0, 15.0)]))
    s.field(gun, "OrvelNewAi", "WalkPoints", points(s, "Hunter Gun Point", [HUNTER_GUN_AT]))
    falling_hunter(s)
    patrol = shooting_patrol(s, "Shooting Patrol", SHOOTER_AT, points(s, "Shooting Patrol Point", SHOOTER_POINTS),
                             yaw=-90)
    # It walks its points from the start, so that gunfire anywhere in the hall brings it.
    s.field(patrol, "ShootingAI", "threat", True)
    s.field(patrol, "ShootingAI", "gunShotHearDistance", HEARING)
    counted(s, patrol, "ShootingAI")
    zombie1 = counted(s, armed_zombie(s, "Armed Zombie", ZOMBIE1_AT, ZOMBIE1_POINTS, yaw=90), "ZombieAI1")
    s.field(zombie1, "ZombieAI1", "gunShotHearDistance", HEARING)
    goal = s.add("Mask Attack Goal", position=list(MASK_AT))
    counted(s, mask_man(s, "Masked Man", MASK_AT, points(s, "Mask Roaming Point", MASK_POINTS), goal,
                        refs["near_player"], player, yaw=-90), "MaskMan")


def falling_hunter(s):
    """The hunter that falls limp and, once, gets up again GETUP_AFTER seconds later; it counts as a
    kill when it first falls."""
    root = counted(s, new_enemy(s, "Falling Hunter", NEW_ENEMY_AT, yaw=90), "NewEnemyAi")
    rise = s.add("Falling Hunter Get Up", components=[comp("CutscenePlayer", cutscenes=[{
        "name": "Get Up", "length": GETUP_AFTER,
        "cues": [{"time": GETUP_AFTER, "action": [call(root, "NewEnemyAi", "getup")]}]}])])
    death = s.objects[root - 1]
    s.field(root, "NewEnemyAi", "OnDeath", [c for c in _fields(death, "NewEnemyAi")["OnDeath"]] +
            [call(rise, "CutscenePlayer", "Play", "Get Up")])
    # Once up it stays mortal: the next fall is for good.
    s.field(root, "NewEnemyAi", "OnGetup", [call(rise, "GameObject", "setActive", False)])
    return root


def _fields(o, type_name):
    return next(c for c in o["components"] if c["type"] == type_name)["fields"]


def story(s, refs):
    """The objective markers, the zones that speak and the bay door, in the content scene."""
    show = shower(refs["messages"])
    huds = s.add("Objective Markers", components=[comp("hudSystemManager")])
    s.export(huds, "ObjectiveMarkers")
    priority = lambda i: call(huds, "hudSystemManager", "updateHudsPriority", i)  # noqa: E731
    markers = [marker(s, "Kit Marker", [0, 1.4, -9], "KIT"), marker(s, "Key Marker", [KEY_AT[0], 2.4, KEY_AT[2]], "KEY"),
               marker(s, "Bay Door Marker", [BAY_DOOR_X, 3.0, PARTITION_Z], "LOADING BAY")]
    s.field(huds, "hudSystemManager", "blHuds", markers)
    zone(s, "Start Zone", LEVELS[4]["start"], [4, 3, 4],
         [comp("Objectivetrigger", DestroyOnTrigger=True,
               onTriggerEnter=[show("TAKE A WEAPON FROM THE KIT", "warehouse.arm"), priority(0)])])
    zone(s, "West Aisle Zone", [-12, 1, -8], [6, 2, 2],
         [comp("Objectivetrigger", DestroyOnTrigger=True,
               onTriggerEnter=[show("KEEP TO THE SHADOWS. DON'T SHOOT UNLESS YOU MUST", "warehouse.quiet")])])
    d, _ = door(s, refs, "vSimpleDoor", "Bay Door", [BAY_DOOR_X, 0, PARTITION_Z], 0, OpenButton=refs["door_button"],
                IsDoorLocked=True, UnlockObjectName=BAY_KEY,
                **{"UnlockObjectName" + f[len("itemName"):]: t
                   for f, t in zip(inventory.LANGUAGE_FIELDS, inventory.TRANSLATED[BAY_KEY])},
                closedDoorMsg=[show("THE BAY DOOR IS LOCKED. THE KEY IS ON THE CRATES IN THE SOUTH-WEST",
                                    "warehouse.locked"), priority(1)],
                onOpen=[priority(2)], Inventoryslots=refs["bag"])
    s.export(d, "BayDoor")
    clear = named(s, "Clear Zone")
    s.component(clear, comp("HudMarker", text="EXIT", offset=[0, 1.5, 0], color=WHITE))


def warehouse_content():
    plan = LEVELS[4]
    s = Scene("Level4Content")
    ground_and_exit(s, plan, floor=CONCRETE, boundary=[])
    for name, pos, size in BOUNDARY:
        s.add(name, position=pos, scale=size, components=solid(WALL_GREY))
    s.add("Roof", position=[0, WALL_HEIGHT + 0.2, 0], scale=[40.8, 0.4, 40.8],
          components=[comp("MeshRenderer", mesh="Box", material={"color": "#101113"})])
    s.add("Navigation Surface", components=[comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.7,
                                                 agentMaxClimb=0.35, cellSize=0.1, cellHeight=0.05)])
    shelves(s)
    containers(s)
    crates(s)
    catwalk(s)
    freight_lift(s)
    barricades(s)
    props.orbiting_hazard(s, "Swinging Hook", HAZARD_CENTRE, radius=2.0, speed=1.0, height=1.6)
    hunters(s, LEVEL)
    story(s, LEVEL)
    s.add("Content Settings", components=[comp("RenderSettings", fog=True, fogColor="#050608", fogDensity=0.05,
                                               ambientLight="#07080b")])
    lamps(s)
    flickering_lamps(s)
    s.write()
    write_routes()


def warehouse_level(s, refs, clear_panel):
    """Adds the message line, the door line, the bay key, the masked man's strike point and the kill
    count to the level scene, and exports what the content scene reaches."""
    hud = refs["hud"]
    line = s.label("Message Line", hud, "", at=(0, 260), size=(1400, 70), font_size=40)
    messages = s.add("UI Manager", components=[comp("UI_Manager", mainText=line)])
    door_text = s.label("Door Message", hud, "", at=(0, -440), size=(700, 60), font_size=34)
    s.component(door_text, comp("RemoveText"))
    near = s.add("Mask Near Player", refs["player"], position=[0, 0, 1.0])
    for oid, name in [(messages, "Messages"), (door_text, "DoorMessage"), (near, "MaskNearPlayer")]:
        s.export(oid, name)
    s.export(named(s, "Door Button"), "DoorButton")
    for i, cell in enumerate(o["id"] for o in s.objects if o["name"].startswith("Bag Cell ")):
        s.export(cell, "BagCell%d" % (i + 1))

    show = shower(messages)
    priority = lambda i: call("@ObjectiveMarkers", "hudSystemManager", "updateHudsPriority", i)  # noqa: E731
    after_pick(s, "Pick Handgun Button", [show("THE LOADING BAY IS LOCKED. FIND ITS KEY", "warehouse.key"),
                                          priority(1)])
    inventory.item(s, refs, "key", KEY_AT, name=BAY_KEY, door="@BayDoor")
    after_pick(s, "Pick Bay Key Button", [show("THE LOADING BAY, IN THE NORTH-WEST", "warehouse.bay"), priority(2)])

    s.label("Kill Count Title", clear_panel, "ENEMIES KILLED", at=(-90, 200), size=(560, 60), font_size=40,
            key="level_clear.enemies")
    tally = s.label("Kill Count", clear_panel, "0", at=(260, 200), size=(140, 60), font_size=40)
    counter = s.add("Kill Counter", components=[comp("KillCounter", label=tally)])
    s.export(counter, "KillCounter")


def write_routes():
    # A player who has cleared the graveyard finds the warehouse open.
    for name, steps in (("Level4", clear_route()), ("Level4-alert", alert_route())):
        write_route(name, steps, unlocked=[4])


def menu_steps():
    # The level select's third level is the warehouse.
    return routes.menu_steps("Level 3", "the warehouse is loaded")


def clear_route():
    """Takes the handgun from the kit, keeps to the west aisle without a shot, takes the key from
    the crates and leaves through the bay door."""
    clear = LEVELS[4]["clear"]
    return menu_steps() + pick((-1.8, -11.5), "Handgun", "the handgun is picked up") + [
        {"goto": [-4.5, 0, -12.5]},
        {"goto": [-12, 0, -13]},
        {"goto": [-15.3, 0, -15.3]},
    ] + pick((KEY_AT[0] + 0.9, KEY_AT[2] + 0.9), "Bay Key", "the bay key is in the bag") + [
        {"goto": [-12, 0, -12]},
        {"goto": [-12, 0, -2]},
        {"goto": [-12, 0, 8], "note": "up the west aisle"},
        {"goto": [BAY_DOOR_X, 0, PARTITION_Z - 1.3]},
        {"tap": "Door Button", "note": "the bay key opens the door"},
        {"goto": [BAY_DOOR_X, 0, PARTITION_Z + 1.5], "note": "through the bay door"},
        {"goto": [clear[0], 0, clear[2] - 1.2], "note": "into the loading bay"},
        {"until": "Level Clear Panel", "timeout": 5},
        {"expect": "Level Clear Panel"},
    ]


def alert_route():
    """Walks unarmed up the middle into the view of the hunter that punches: its chase runs through
    the shooter's trigger and passes the alert on, and the two of them catch the player."""
    x = HUNTER_MELEE_AT[0] - 0.5
    return menu_steps() + [
        {"goto": [x, 0, -8]},
        {"goto": [x, 0, 3], "note": "in view of the squad"},
        {"until": "Game Over Panel", "timeout": 40, "note": "the squad caught the player"},
    ]
