"""The house (the first level): a two-storey house with the old woman in it, its doors, objectives
and messages, and the routes that autoplay walks through it.

The level scene holds what is solid (the walls, floors and furniture the navigation surface bakes
from the colliders of its own scene, and the props the player handles), the keys and the HUD's
story pieces. The content scene holds the hunter, the doors and the zones, which reach the level's
controller, player, HUD and messages by the names the level exports ("@LevelController" ...), and
the lamps, fog and decoration.
"""

import math

from scenes import inventory, props as level_props, routes
from scenes.base import WHITE, Scene, call, comp
from scenes.routes import write_route
from scenes.models import collider, model_renderer, prop

FLOOR = "#2b2a28"
WALL = "#4a4640"
PLASTER = "#5a5249"
WOOD = "#3b2a1e"
RAMP = "#34302b"

T = 0.3            # wall thickness
STOREY = 2.9       # ground floor ceiling, under the upper floor's slab
UPPER = 3.1        # top of the upper floor's slab
ROOF = 5.9         # under the roof
DOOR_W = 1.4       # doorway width; the leaf is 0.1 narrower
DOOR_H = 2.3

# The house spans x -8..8 and z -6..11. Ground floor: the hall in the middle, the kitchen west,
# the living room east, the back hall across the north with the ramp up along its west wall.
# Upper floor: the bedroom south, the upstairs hall north, the stairwell over the ramp.
X0, X1, Z0, Z1 = -8.0, 8.0, -6.0, 11.0
RAMP_X = -6.8
RAMP_Z0, RAMP_Z1 = 3.0, 9.0
WELL = (-8.0, -5.5, 2.6, 9.0)  # the stairwell hole in the upper floor: x0, x1, z0, z1

# The hunter's circuit: the bedroom, the upstairs hall, down the ramp, the back hall, the hall,
# the kitchen, and up again.
WALK_POINTS = [("Bedroom East", [4, UPPER, -2]), ("Bedroom West", [-4, UPPER, -3]),
               ("Upstairs Hall", [3, UPPER, 8.5]), ("Landing", [-6.8, UPPER, 10]),
               ("Stair Foot", [-4.5, 0, 4]), ("Back Hall", [5, 0, 6.5]), ("Hall", [0, 0, -1]),
               ("Kitchen", [-5.5, 0, -3.5])]

KITCHEN_KEY = "Kitchen Key"
BACK_DOOR_KEY = "Back Door Key"


def box(s, name, centre, size, colour):
    """A visible solid box; the unit cube scaled to size keeps mesh and collider the same."""
    return s.add(name, position=[round(v, 3) for v in centre], scale=[round(v, 3) for v in size],
                 components=[comp("MeshRenderer", mesh="Box", material={"color": colour}), comp("BoxCollider")])


def wall(s, name, axis, at, a0, a1, y0, y1, openings=(), colour=WALL):
    """A wall along x (axis "x", standing at z = at) or along z (at x = at) from a0 to a1, between
    heights y0 and y1, with doorways (centre, width, top) cut from its floor."""
    cuts = sorted(openings)
    pieces, a = [], a0
    for centre, width, top in cuts:
        pieces.append((a, centre - width / 2, y0, y1))
        pieces.append((centre - width / 2, centre + width / 2, top, y1))
        a = centre + width / 2
    pieces.append((a, a1, y0, y1))
    n = 0
    for p0, p1, q0, q1 in pieces:
        if p1 - p0 < 0.01 or q1 - q0 < 0.01:
            continue
        n += 1
        mid, length, h = (p0 + p1) / 2, p1 - p0, q1 - q0
        centre = [mid, (q0 + q1) / 2, at] if axis == "x" else [at, (q0 + q1) / 2, mid]
        size = [length, h, T] if axis == "x" else [T, h, length]
        box(s, "%s %d" % (name, n), centre, size, colour)


def slab(s, name, x0, x1, z0, z1, top, colour=FLOOR, thickness=0.2):
    box(s, name, [(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2], [x1 - x0, thickness, z1 - z0], colour)


def house_shell(s):
    s.add("Navigation Surface", components=[comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.7,
                                                 agentMaxClimb=0.35, cellSize=0.1, cellHeight=0.05)])
    box(s, "Yard", [0, -0.5, 0], [40, 1, 40], "#1d1f1a")
    for name, pos, size in [("Boundary North", [0, 2, 20.2], [40.8, 4, 0.4]),
                            ("Boundary South", [0, 2, -20.2], [40.8, 4, 0.4]),
                            ("Boundary East", [20.2, 2, 0], [0.4, 4, 40]),
                            ("Boundary West", [-20.2, 2, 0], [0.4, 4, 40])]:
        box(s, name, pos, size, "#23241f")

    # Outer walls, both storeys in one height; doorways on the ground floor only.
    wall(s, "South Wall", "x", Z0, X0 - T / 2, X1 + T / 2, 0, ROOF, [(0, DOOR_W, DOOR_H)])
    wall(s, "North Wall", "x", Z1, X0 - T / 2, X1 + T / 2, 0, ROOF, [(2, DOOR_W, DOOR_H)])
    wall(s, "West Wall", "z", X0, Z0, Z1, 0, ROOF)
    wall(s, "East Wall", "z", X1, Z0, Z1, 0, ROOF)

    # Ground floor rooms.
    wall(s, "Kitchen Wall", "z", -3, Z0, 2, 0, STOREY, [(-2, DOOR_W, DOOR_H)], PLASTER)
    wall(s, "Living Room Wall", "z", 3, Z0, 2, 0, STOREY, [(-2, DOOR_W, DOOR_H)], PLASTER)
    wall(s, "Back Hall Wall", "x", 2, X0, X1, 0, STOREY,
         [(-4.2, DOOR_W, DOOR_H), (0, 1.6, DOOR_H), (5.5, DOOR_W, DOOR_H)], PLASTER)

    # The upper floor with the stairwell left open over the ramp, railed on its open sides.
    wx0, wx1, wz0, wz1 = WELL
    slab(s, "Upper Floor", wx1, X1, Z0, Z1, UPPER)
    slab(s, "Upper Floor West", X0, wx1, Z0, wz0, UPPER)
    slab(s, "Landing", X0, wx1, wz1, Z1, UPPER)
    box(s, "Stairwell Rail East", [wx1, UPPER + 0.5, (wz0 + wz1) / 2], [0.1, 1, wz1 - wz0], WOOD)
    box(s, "Stairwell Rail South", [(wx0 + wx1) / 2, UPPER + 0.5, wz0], [wx1 - wx0, 1, 0.1], WOOD)
    slab(s, "Roof", X0 - T / 2, X1 + T / 2, Z0 - T / 2, Z1 + T / 2, ROOF + 0.2, "#1a1a1c")

    # The ramp: its top face runs from the floor at RAMP_Z0 to the landing at RAMP_Z1.
    run, rise, thick = RAMP_Z1 - RAMP_Z0, UPPER, 0.2
    angle = math.atan2(rise, run)
    length = math.hypot(run, rise) + 0.15
    centre_z = (RAMP_Z0 + RAMP_Z1) / 2 + thick / 2 * math.sin(angle)
    centre_y = rise / 2 - thick / 2 * math.cos(angle)
    s.add("Ramp", position=[RAMP_X, round(centre_y, 3), round(centre_z, 3)],
          rotation=[round(-math.degrees(angle), 3), 0, 0], scale=[2, thick, round(length, 3)],
          components=[comp("MeshRenderer", mesh="Box", material={"color": RAMP}), comp("BoxCollider")])

    # Upper floor rooms: the bedroom's wall with its door, from the stairwell rail east.
    wall(s, "Bedroom Wall", "x", 6, wx1, X1, UPPER, ROOF, [(1, DOOR_W, UPPER + DOOR_H)], PLASTER)

    # Furniture: solid, so she walks round it.
    box(s, "Kitchen Counter", [-7.4, 0.45, -3], [0.9, 0.9, 4], WOOD)
    prop(s, "Kitchen Table", "models/props/table.glb", [-5.5, 0, -0.3], scale=(1.15, 1.05, 1.25))
    prop(s, "Kitchen Chair", "models/props/chair.glb", [-4.35, 0, -0.3], yaw=-90)
    prop(s, "Kitchen Chair 2", "models/props/chair.glb", [-5.5, 0, 0.55], yaw=180)
    box(s, "Sofa", [6.4, 0.4, -5.1], [2.6, 0.8, 1.1], "#3a2020")
    prop(s, "Side Table", "models/props/table.glb", [7.4, 0, -1.0], scale=(0.57, 0.92, 1.0))
    prop(s, "Bed", "models/props/bed.glb", [5.6, UPPER, -4.3], scale=(1.5, 1, 1.2))
    prop(s, "Wardrobe", "models/props/cabinet.glb", [-7.45, UPPER, -4.5], yaw=90, scale=(1.6, 1.15, 1.4))
    prop(s, "Cradle", "models/props/crate.glb", [-6.4, UPPER, -1.5], scale=(1.1, 0.85, 0.75))


def door(s, refs, kind, name, centre, yaw, **fields):
    """A hinged door in a doorway: a trigger volume across the doorway, the pivot at one jamb and
    the leaf, which carves the navigation mesh while the door is locked or open. The leaf is
    kinematic so the bake leaves the doorway walkable."""
    d = s.add(name, position=centre, rotation=[0, yaw, 0], components=[
        comp("BoxCollider", isTrigger=True, size=[2.2, 2.4, 3.2], center=[0, 1.2, 0]),
        comp("AudioSource", clip="audio/door.wav"),
        comp(kind, **fields)])
    s.place(d, "templates/%s.json" % {"vSimpleDoor": "Door", "vSimpleDoorOld": "OldDoor"}[kind])
    half = round((DOOR_W - 0.1) / 2, 3)
    pivot = s.add(name + " Pivot", d, position=[-half, 0, 0])
    s.add(name + " Frame", d, scale=[1.21, 1.02, 1.7], components=[model_renderer("models/props/door_frame.glb")])
    # The leaf model's hinge edge is its origin and it reaches toward -x: turned round, it spans
    # the collider's box from the pivot.
    s.add(name + " Leaf Model", pivot, rotation=[0, 180, 0], scale=[round(2 * half / 0.9, 3), 1.048, 0.5],
          components=[model_renderer("models/props/door_leaf.glb")])
    leaf = s.add(name + " Leaf", pivot, position=[half, 1.1, 0], scale=[2 * half, 2.2, 0.08], components=[
        comp("BoxCollider"),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("NavMeshObstacle", size=[1, 1, 6])])
    s.field(d, kind, "pivot", pivot)
    s.field(d, kind, "doorlockedText", refs["door_text"])
    for clip in ("openDoorClip", "closeDoorClip", "LockedDoorClip", "UnlockingDoorClip"):
        s.field(d, kind, clip, "audio/door.wav")
    return d, leaf


def marker(s, name, position, text, parent=None, active=True):
    return s.add(name, parent, position=position, active=active,
                 components=[comp("HudMarker", text=text, offset=[0, 0.6, 0], color=WHITE)])


def zone(s, name, position, size, components, parent=None, active=True):
    return s.add(name, parent, position=position, active=active,
                 components=[comp("BoxCollider", isTrigger=True, size=size)] + list(components))


def reach_zone(s, name, position, size, target, enter=(), exit=(), parent=None):
    """A zone that, while the player is in it, makes the USE button press `target`'s touch button."""
    z = zone(s, name, position, size, [comp("Objectivetrigger")], parent=parent)
    press = dict(call(z, "Objectivetrigger", "interactButton"), argument={"object": target})
    # Leaving lets go of it, so USE pressed elsewhere does not flip a switch across the house.
    release = dict(call(z, "Objectivetrigger", "interactButton"), argument={"object": None})
    s.field(z, "Objectivetrigger", "onTriggerEnter", [press] + list(enter))
    s.field(z, "Objectivetrigger", "onTriggerExit", [release] + list(exit))
    return z


def hunter(s, refs, messages):
    points = [s.add("Walk Point " + name, position=pos) for name, pos in WALK_POINTS]
    granny = s.add("Granny", position=WALK_POINTS[0][1], rotation=[0, 180, 0], components=[
        comp("NavMeshAgent", speed=1.5, radius=0.3, height=1.7, acceleration=12, angularSpeed=360),
        comp("Animator", controller="animators/granny.json"),
        comp("GrannyAi"),
        # Her death clip hands the body to the ragdoll; a revive stands it up again.
        comp("Ragdoll", fromSkeleton=True, mass=45),
        comp("RagdollBlender", getUpFaceUpState="GetUp", getUpFaceDownState="GetUp", blendSeconds=0.6)])
    s.place(granny, "templates/Hunter.json")
    # Thin enough that with the player's capsule and its skin she still gets within the 0.7 m
    # of her attack, instead of shoving the player ahead of her.
    s.add("Granny Body", granny, tag="DoorOpenEnemy", components=[
        comp("CapsuleCollider", radius=0.15, height=1.7, center=[0, 0.85, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DamageReceiver", onReceiveDamage=[dict(call(granny, "GrannyAi", "Damage"), argument="passed")])])
    s.add("Granny Model", granny, components=[comp("SkinnedMeshRenderer", model="models/characters/old_woman.glb")])
    # Inside her own capsule, which a ray starting in it does not meet, and on her axis, so even
    # at arm's length the eye stays outside the player's capsule and still sees the player.
    eye = s.add("Granny Vision", granny, position=[0, 1.55, 0])
    laugh = s.add("Granny Laugh", granny, components=[comp("AudioSource", clip="audio/laugh.wav")])
    chase = s.add("Granny Chase Sound", granny, components=[comp("AudioSource", clip="audio/growl.wav", loop=True)])
    patrol = s.add("Granny Steps", granny, components=[comp("AudioSource", clip="audio/step.wav", loop=True,
                                                             volume=0.5, playOnAwake=True)])
    # The controller gives the player 1000 health that comes back at once after a blow, so only
    # a blow of the whole 1000 ends the run: she kills with one.
    fields = {"CurrentHealth": 100, "MaxAngle": 60.0, "MaxRadius": 12.0, "Timeleft": 5.0,
              "blowDamage": {"damageValue": 1000}, "VisionCenterPoint": eye, "WalkPoints": points,
              "Player": refs["player"], "player": refs["player"], "MainCamera": refs["camera"],
              "laugh": laugh, "ChaseSound": chase, "PatrolSound": patrol}
    for k, v in fields.items():
        s.field(granny, "GrannyAi", k, v)
    # Whoever climbs to the cradle wakes her again, even after she was put down.
    zone(s, "Cradle Zone", [-6.4, UPPER + 1, -1.5], [2.5, 2, 2.5],
         [comp("trigger", OnEnter=[call(granny, "GrannyAi", "revive"), call(granny, "RagdollBlender", "getUp", 0.0),
                                   call(messages, "UI_Manager", "ShowTextInfo", "SHE NEVER STAYS DOWN",
                                        key="house.never_stays_down")])])


def hud_pieces(s, refs):
    """The message line, the door line and the objective panel on the level's canvases."""
    hud, ui = refs["hud"], refs["ui"]
    s.component(hud, comp("CanvasGroup"))
    line = s.label("Message Line", hud, "", at=(0, 260), size=(1400, 70), font_size=40)
    messages = s.add("UI Manager", components=[comp("UI_Manager", mainText=line)])
    # Low on the screen, on the floor, clear of the flashlight's spot.
    door_text = s.label("Door Message", hud, "", at=(0, -440), size=(700, 60), font_size=34)
    s.component(door_text, comp("RemoveText"))
    panel = s.panel("Objective Panel", ui)
    s.label("Objective Text", panel, "SHE IS INSIDE. FIND THE KEY TO THE LIVING ROOM", at=(0, 120),
            size=(1600, 90), font_size=44, key="house.objective")
    return messages, door_text, panel


def shower(messages):
    return lambda text, key: call(messages, "UI_Manager", "ShowTextInfo", text, key=key)


# What the content scene reaches in the level scene, and the level in the content scene, by name.
LEVEL = {"gc": "@LevelController", "player": "@Player", "camera": "@MainCamera", "hud": "@Hud",
         "messages": "@Messages", "door_text": "@DoorMessage", "door_button": "@DoorButton",
         "panel": "@ObjectivePanel", "bag": ["@BagCell%d" % (i + 1) for i in range(inventory.BAG_CELLS)]}
CONTENT = {"living": "@LivingRoomDoor", "back": "@BackDoor", "markers": "@ObjectiveMarkers"}


def house_level(s, refs):
    """Adds the house's walls and floors, its props, the keys and the HUD's story pieces to the level
    scene, and exports what the content scene's hunter, doors and zones reach."""
    messages, door_text, panel = hud_pieces(s, refs)
    for oid, name in [(messages, "Messages"), (door_text, "DoorMessage"), (panel, "ObjectivePanel")]:
        s.export(oid, name)
    s.export(next(o["id"] for o in s.objects if o["name"] == "Door Button"), "DoorButton")
    for i, cell in enumerate(o["id"] for o in s.objects if o["name"].startswith("Bag Cell ")):
        s.export(cell, "BagCell%d" % (i + 1))

    house_shell(s)
    props(s, shower(messages))
    player_props(s, refs)
    priority = lambda i: call(CONTENT["markers"], "hudSystemManager", "updateHudsPriority", i)  # noqa: E731
    # The porch hands over to the search: the HUD fades while the objective panel reads.
    s.button("Continue", panel, "CONTINUE", [call(panel, "GameObject", "setActive", False),
                                             call(refs["hud"], "CanvasGroup", "setAlpha", 1.0),
                                             shower(messages)("FIND THE KEY", "house.find_the_key"), priority(1)],
             at=(0, -80), key="house.continue")
    place_pickups(s, refs)


def place_pickups(s, refs):
    """The two keys: the kitchen key that the living room door looks for in the bag, and the back
    door key that is used from the inventory, which unlocks its door by message."""
    inventory.item(s, refs, "key", [-7.0, 0.9, -4.2], name=KITCHEN_KEY, door=CONTENT["living"])
    back = inventory.item(s, refs, "key", [7.15, 0.7, -1.0], name=BACK_DOOR_KEY, door=CONTENT["back"])
    s.field(back, "Items", "itemType", "BackDoorKey")


def plan():
    # Read when the scenes are written: the level frame's module imports this one.
    from scenes.level import LEVELS
    return LEVELS[2]


def props(s, show):
    """What the house's floors and walls hold that the player handles: solid, so they are in the
    hunter's navigation bake."""
    # The hall: a light switch the USE button (or a tap) flips, and a loose chair that speaks when
    # the player runs into it.
    lamp = s.add("Hall Lamp", position=[0, 2.6, -2], components=[comp("Light", type="Point", color="#ffd9a0",
                                                                        intensity=0.6, range=7)])
    switch = s.add("Light Switch", position=[-2.8, 1.3, -4.5], scale=[0.08, 0.15, 0.1],
                   components=[comp("MeshRenderer", mesh="Box", material={"color": "#d8d0c0"}), comp("BoxCollider"),
                               comp("toggleScrpt", abc=lamp)])
    s.component(switch, comp("TouchButton", OnButtonPress=[call(switch, "toggleScrpt", "OnOff")]))
    reach_zone(s, "Light Switch Reach", [-2, 1, -4.5], [2, 2, 2], switch)
    s.add("Touch Relay", components=[comp("OnTouchDown")])
    s.add("Hall Chair", position=[1.8, 0, -0.5], rotation=[0, 200, 0], scale=[1.2, 1.05, 1.2],
          components=[model_renderer("models/props/chair.glb"), collider("models/props/chair.glb"),
                      comp("Rigidbody", mass=8, drag=2, angularDrag=2),
                      comp("ObjectiveCollision", onCollisionEnter=[show("THE CHAIR IS STILL WARM", "house.chair")])])

    # The kitchen: an old photo on the table, shown large and turned with a swipe while near it.
    viewer = s.add("Photo Viewer", position=[-5.5, 1.6, -0.3], scale=[0.6, 0.8, 0.05], active=False,
                   components=[comp("MeshRenderer", mesh="Box",
                                    material={"color": "#c9b89a", "emissionColor": "#2a2418"}),
                               comp("RotateWithSwipe", speed=90.0)])
    photo = s.add("Old Photo", position=[-5.3, 0.82, -0.3], scale=[0.2, 0.02, 0.25],
                  components=[comp("MeshRenderer", mesh="Box", material={"color": "#c9b89a"}), comp("BoxCollider"),
                              comp("TouchButton", OnButtonPress=[call(viewer, "GameObject", "setActive", True)])])
    reach_zone(s, "Photo Reach", [-5.5, 1, -1.5], [2.5, 2, 1.6], photo, enter=[show("AN OLD PHOTO", "house.photo")],
               exit=[call(viewer, "GameObject", "setActive", False)])


def player_props(s, refs):
    """The player's flashlight, worn on the head and taken in hand to aim, and the HUD's health bar,
    coloured by how full it is."""
    fps = refs["fps"]
    light = next(o["id"] for o in s.objects if o["name"] == "Flashlight" and o.get("parent") == fps)
    s.component(refs["player"], comp("FlashLightScript", flashLight=light, headBonePosition=fps,
                                     HandBonePosition=refs["hand"]))
    bar = next(o["id"] for o in s.objects if o["name"] == "Health Bar")
    s.component(bar, comp("HealhColorChange"))


def house_story(s):
    """The hunter, the doors and the zones, in the content scene: they reach the level's controller,
    player, HUD and messages by the names the level exports."""
    refs = dict(LEVEL)
    show = shower(refs["messages"])
    hunter(s, refs, refs["messages"])

    huds = s.add("Objective Markers", components=[comp("hudSystemManager")])
    s.export(huds, "ObjectiveMarkers")
    priority = lambda i: call(huds, "hudSystemManager", "updateHudsPriority", i)  # noqa: E731
    # The porch's marker is on the porch zone itself, which hides it when the player arrives.
    porch = zone(s, "Porch", [0, 1, -8], [3, 2.5, 2], [comp("nextObjetive", Ui=refs["hud"], continuePanel=refs["panel"]),
                                                        comp("HudMarker", text="FRONT DOOR", offset=[0, 1.5, 1.5],
                                                             color=WHITE)])
    markers = [porch,
               marker(s, "Kitchen Marker", [-5.5, 1.2, -3.5], "KITCHEN"),
               marker(s, "Living Room Marker", [3.4, 2.6, -2], "LIVING ROOM"),
               marker(s, "Exit Marker", [2, 2.6, 11.4], "EXIT")]
    s.field(huds, "hudSystemManager", "blHuds", markers)

    door_button = refs["door_button"]
    door(s, refs, "vSimpleDoor", "Front Door", [0, 0, Z0], 0, OpenButton=door_button)
    door(s, refs, "vSimpleDoor", "Kitchen Door", [-3, 0, -2], -90, OpenButton=door_button)
    living, _ = door(s, refs, "vSimpleDoor", "Living Room Door", [3, 0, -2], 90, OpenButton=door_button,
                     IsDoorLocked=True, UnlockObjectName=KITCHEN_KEY,
                     **{"UnlockObjectName" + f[len("itemName"):]: t
                        for f, t in zip(inventory.LANGUAGE_FIELDS, inventory.TRANSLATED[KITCHEN_KEY])},
                     closedDoorMsg=[show("FIND THE KEY", "house.find_the_key"), priority(1)], onOpen=[priority(3)],
                     Inventoryslots=refs["bag"])
    s.export(living, "LivingRoomDoor")
    door(s, refs, "vSimpleDoor", "Pantry Door", [5.5, 0, 2], 0, OpenButton=door_button)
    back, _ = door(s, refs, "vSimpleDoor", "Back Door", [2, 0, Z1], 0, OpenButton=door_button, IsDoorLocked=True,
                   DoorCloseMsg="LOCKED. USE THE BACK DOOR KEY FROM YOUR INVENTORY", onOpen=[show("RUN!", "house.run")])
    s.export(back, "BackDoor")
    # Her bedroom door is the old kind: the player opens it with the USE button, through the
    # leaf's touch button.
    bedroom, bedroom_leaf = door(s, refs, "vSimpleDoorOld", "Bedroom Door", [1, UPPER, 6], 180)
    s.component(bedroom_leaf, comp("TouchButton", OnButtonPress=[call(bedroom, "vSimpleDoorOld", "OpenOnButton")]))
    reach_zone(s, "Bedroom Door Reach", [0, 1.2, 0], [2.2, 2.4, 3.2], bedroom_leaf, parent=bedroom)

    zone(s, "Start Zone", plan()["start"], [4, 3, 4],
         [comp("Objectivetrigger", DestroyOnTrigger=True,
               onTriggerEnter=[show("GET INTO THE HOUSE", "house.get_in"), priority(0)])])
    zone(s, "Kitchen Zone", [-5.5, 1, -4.5], [4, 2, 2.5],
         [comp("trigger", OnEnter=[show("THE KEY MUST BE HERE", "house.key_here")])])
    # The living room: a red flash, for a second, each time the player walks in.
    flash = s.add("Scare Flash", position=[5.5, 2.4, -3], active=False,
                  components=[comp("Light", type="Point", color="#ff2020", intensity=3, range=9),
                              comp("SelfDisable", DontDestroy=True)])
    zone(s, "Living Room Zone", [5.5, 1, -3], [4, 2, 4],
         [comp("trigger", OnEnter=[call(flash, "GameObject", "setActive", True), show("DON'T LET HER SEE YOU", "house.not_seen")])])
    # A vase on the back hall's high shelf drops as the player comes in.
    s.add("Back Hall Shelf", position=[7.6, 1.95, 9.5], scale=[0.45, 0.05, 1.2],
          components=[comp("MeshRenderer", mesh="Box", material={"color": WOOD})])
    vase = level_props.falling_prop(s, "Falling Vase", [7.6, 2.18, 9.5])
    zone(s, "Back Hall Zone", [4, 1, 8], [5, 2, 4],
         [comp("trigger", OnEnter=[show("THE BACK DOOR", "house.back_door"), call(vase, "KinematicFalse", "KIFalse")])])
    zone(s, "Clear Zone", plan()["clear"], [4, 3, 3],
         [comp("LevelClearZone", onPlayerEnter=[call(refs["gc"], "gamecontroller", "LevelClear")])])


def house_content():
    """The content scene: the hunter, the doors and the zones, and the lamps, the fog and the
    decoration the player only sees."""
    s = Scene("Level2Content")
    s.add("Content Settings", components=[comp("RenderSettings", fog=True, fogColor="#050608", fogDensity=0.07,
                                               ambientLight="#07080c")])
    s.add("Moon", rotation=[50, 20, 0], components=[comp("Light", type="Directional", color="#5f6f98",
                                                         intensity=0.1)])
    lamps = [("Porch Lamp", [0, 2.5, -6.7], "#c8d0ff", 0.7, 6), ("Kitchen Lamp", [-5.5, 2.6, -2], "#ffb070", 0.45, 6),
             ("Living Room Lamp", [5.5, 2.6, -1], "#ff9a60", 0.35, 6),
             ("Back Hall Lamp", [2, 2.6, 7], "#9ab08a", 0.3, 7), ("Bedroom Lamp", [3, 5.5, -1], "#ff4030", 0.5, 8),
             ("Upstairs Hall Lamp", [0, 5.5, 8.5], "#b0a090", 0.25, 6)]
    ids = {}
    for name, pos, colour, intensity, rng in lamps:
        ids[name] = s.add(name, position=pos, components=[comp("Light", type="Point", color=colour,
                                                               intensity=intensity, range=rng)])
        s.add(name + " Bulb", ids[name], scale=[0.12, 0.12, 0.12],
              components=[comp("MeshRenderer", mesh="Sphere", material={"color": "#202020",
                                                                        "emissionColor": colour})])
    # The way out shows the back hall's lamp in its probe.
    probe = s.add("Exit Probe", position=[2, 1.5, Z1 + 2], components=[comp("ReflectionProbe", resolution=64),
                                                                       comp("ReflectionUpdate")])
    s.add("Glow Reflection", ids["Back Hall Lamp"], components=[comp("Reflection", ReflectionProbe=probe)])
    # Decoration without colliders: rugs, pictures, the kitchen's hanging pans.
    deco = [("Hall Rug", [0, 0.01, -2], [1.6, 0.02, 5], "#3a1c1c"),
            ("Living Room Rug", [5.5, 0.01, -2.5], [3, 0.02, 3], "#28223a"),
            ("Hall Picture", [2.83, 1.7, -3.5], [0.04, 0.8, 0.6], "#2a2a20"),
            ("Bedroom Picture", [-3, UPPER + 1.7, -5.83], [0.9, 0.7, 0.04], "#302020"),
            ("Kitchen Pans", [-7.85, 1.8, -3], [0.05, 0.4, 1.8], "#5a5a5a")]
    for name, pos, size, colour in deco:
        s.add(name, position=pos, scale=size,
              components=[comp("MeshRenderer", mesh="Box", material={"color": colour})])
    # Costly decoration the low presets leave out.
    s.add("Hanging Fog Cards", position=[0, 2, 4], components=[comp("Low")])
    s.add("Debris", position=[-3, 0, -9], components=[comp("Potato")])
    house_story(s)
    s.write()
    write_routes()


def write_routes():
    for name, steps in (("Level2", clear_route()), ("Level2-caught", caught_route()),
                        ("Level2-fight", fight_route())):
        write_route(name, steps)


def menu_steps():
    return routes.menu_steps("Level 1", "the house is loaded")


def clear_route():
    clear = plan()["clear"]
    return menu_steps() + [
        {"goto": [0, 0, -8], "note": "at the porch"},
        {"until": "Objective Panel"},
        {"tap": "Continue"},
        {"goto": [0, 0, -7.2]},
        {"tap": "Door Button", "note": "the front door opens"},
        {"goto": [0, 0, -4]},
        {"goto": [-1.8, 0, -2]},
        {"tap": "Door Button", "note": "the kitchen door opens"},
        {"goto": [-5, 0, -2]},
        {"goto": [-6.3, 0, -4.2], "within": 0.3},
        {"tap": "Pick Kitchen Key Button"},
        {"tap": "Preview Close", "note": "the kitchen key is in the bag"},
        {"goto": [-4.3, 0, -2]},
        {"tap": "Door Button"},
        {"goto": [-1.8, 0, -2]},
        {"goto": [1.8, 0, -2]},
        {"tap": "Door Button", "note": "the kitchen key opens the living room"},
        {"goto": [5, 0, -2]},
        {"goto": [6.4, 0, -1.0], "within": 0.3},
        {"tap": "Pick Back Door Key Button"},
        {"tap": "Preview Close", "note": "the back door key is in the bag"},
        {"goto": [5.5, 0, 0.8]},
        {"tap": "Door Button", "note": "through the pantry door"},
        {"goto": [5.5, 0, 4]},
        {"goto": [2, 0, 9.8]},
        {"tap": "Door Button", "note": "the back door is locked"},
        {"tap": "Inventary Button"},
        {"tap": "Bag Cell 1"},
        {"tap": "Inventory Use", "note": "the back door key is used"},
        {"tap": "Door Button", "note": "the back door opens"},
        # Arrives (within 0.7) just short of the zone, whose panel then freezes the walk: the
        # player's last steps carry it in, and a frame that overshoots is within reach too.
        {"goto": [clear[0], 0, clear[2] - 1.3], "note": "out of the house"},
        {"until": "Level Clear Panel", "timeout": 5},
        {"expect": "Level Clear Panel"},
    ]


def fight_route():
    """Arms the player from the kit by the path, goes in and brings her down when she comes."""
    return menu_steps() + [
        {"goto": [0.5, 0, -10.2], "within": 0.3},
        {"tap": "Pick Handgun Button", "note": "the handgun is picked up"},
        {"tap": "Preview Close"},
        {"goto": [0.5, 0, -13.8], "within": 0.3},
        {"tap": "Pick Handgun Ammo Button"},
        {"tap": "Preview Close"},
        {"tap": "Weapon Button", "note": "the handgun in hand"},
    ] + into_the_hall() + [
        {"fire": "nearest", "timeout": 180, "note": "she is down"},
    ]


def into_the_hall():
    """Through the porch and the front door into the hall, looking down it where she comes."""
    return [
        {"goto": [0, 0, -8]},
        {"until": "Objective Panel"},
        {"tap": "Continue"},
        {"goto": [0, 0, -7.2]},
        {"tap": "Door Button"},
        {"goto": [0, 0, -4]},
        {"face": [0, 1, 2]},
    ]


def caught_route():
    return menu_steps() + into_the_hall() + [
        {"until": "Game Over Panel", "timeout": 180, "note": "she found the player"},
    ]
