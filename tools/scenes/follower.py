"""The armed follower: one placeable piece a level calls, written once as templates/Follower.json.
It keeps to one of four follow points around the player, walks or runs to a fresh one when the
player moves off, and shoots the nearest enemy its eyes see. The companion model carries its own
rifle, so the rifle group holds only the torch on the gun and the muzzle flash; the other three
kinds bring their models and are shown only when a level picks them. A small range scene places
one copy beside a target, for the tests and for a look at it."""

from scenes.base import Scene, comp

TEMPLATE = "templates/Follower.json"
MODEL = "models/characters/companion.glb"
SHOT = "audio/shot.wav"
# Around the player, behind and to either side, so the follower never stands in the line of fire.
POINTS = [("Follow Point Right", [1.6, 0, -1.4]), ("Follow Point Left", [-1.6, 0, -1.4]),
          ("Follow Point Back Right", [0.8, 0, -2.4]), ("Follow Point Back Left", [-0.8, 0, -2.4])]
# The model's gun joint. Its barrel runs along the joint's +y, the model's own rifle ending 0.365 m
# out; a weapon model (barrel along its +z) is turned onto that axis.
GUN_JOINT = "Weapon"
ONTO_BARREL = [-90, 0, 0]
RIFLE_MUZZLE = [0, 0.365, 0]


def on_barrel(muzzle):
    """A weapon model's muzzle (x, y, z) once the model is turned onto the joint's barrel axis."""
    x, y, z = muzzle
    return [x, z, -y]


# Kind: (object name, model, its muzzle on the joint, seconds of rest after each flash, field names).
KINDS = {
    "RiAssaultRifle": ("Rifle", None, RIFLE_MUZZLE, 0.3,
                       ("rifle", "rifleTransFollow", "rifleTransShooting", "gunPoint", "rifleMuzzle",
                        "rifleFlashSpeed", "rifleFire")),
    "Handgun": ("Handgun", "models/weapons/handgun.glb", on_barrel([0, 0.072, 0.156]), 0.45,
                ("handgun", "handgunTransFollow", "handgunTransShooting", "handgunGunPoint", "handgunMuzzle",
                 "handgunFlashSpeed", "handgunFire")),
    "Shotgun": ("Shotgun", "models/weapons/shotgun.glb", on_barrel([0, 0.092, 0.692]), 0.9,
                ("shotgun", "shotgunTransFollow", "shotgunTransShooting", "shotgunGunPoint", "shotgunMuzzle",
                 "shotgunFlashSpeed", "shotgunFire")),
    "RPG": ("Rocket Launcher", "models/weapons/rocket_launcher.glb", on_barrel([0, 0.1, 0.56]), 2.0,
            ("RPG", "RPGTransFollow", "RPGTransShooting", "RPGGunPoint", "RPGMuzzle", "RPGFlashSpeed", "RPGFire")),
}


def follower(s, name, position, player, yaw=0, weapon="RiAssaultRifle"):
    """The follower at position facing yaw, keeping to the player (an object of s), carrying one of
    the four weapon kinds. Returns its root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        # Walks at the Walk clip's 1.4 m/s and runs at the Run clip's 3.6 m/s.
        comp("NavMeshAgent", speed=1.4, radius=0.3, height=1.7, acceleration=10, angularSpeed=360),
        comp("Animator", controller="animators/follower.json"),
        comp("AudioSource", volume=0.8),
        comp("FollowAI")])
    s.place(root, TEMPLATE)
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=MODEL)])
    # On the layer the hunters' eyes look for.
    s.add(name + " Body", root, layer="Companion", components=[
        comp("CapsuleCollider", radius=0.25, height=1.7, center=[0, 0.85, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False)])
    # Eye height, so the rows of low stones do not hide what stands behind them.
    eyes = s.add(name + " Eyes", root, position=[0, 1.55, 0], components=[
        comp("FieldOfView", viewRadius=18, viewAngle=140, targetMask=["Enemy"], obstacleMask=["Wall"])])
    # Hung under the player when the follower wakes.
    rig = s.add(name + " Follow Points", root, components=[comp("FollowPoints", points=[])])
    points = [s.add(n, rig, position=p) for n, p in POINTS]
    fields = {
        "weaponType": weapon, "player": player, "followPoints": rig, "fieldOfView": eyes, "audioSource": root,
        "maxDistanceToStop": 1.0, "maxDistanceToRun": 5.0, "maxDistanceToIgnorTarget": 5.0,
        "dumpingInputVerticalForIdle": 0.1, "dumpingInputVerticalIdle": 0,
        "dumpingInputVerticalForWalk": 0.1, "dumpingInputVerticalWalk": 1,
        "dumpingInputVerticalForRun": 0.1, "dumpingInputVerticalRun": 2,
        "navmeshSpeedSensitivityForIdle": 0, "navmeshSpeedSensitivityForWalk": 1.4,
        "navmeshSpeedSensitivityForRun": 3.6,
        "targetZombieDistance": 15, "targetZombieDumping": 4,
    }
    for kind, (label, model, muzzle_at, rest, names) in KINDS.items():
        obj, follow, shooting, gun_point, muzzle, flash_speed, sound = names
        held = s.add(name + " " + label, root, active=False)
        if model:
            s.add(name + " " + label + " Model", held, rotation=ONTO_BARREL,
                  components=[comp("MeshRenderer", model=model)])
        # Both holders ride the gun joint: the aim and shoot clips raise it, the others carry it low.
        poses = [s.add("%s %s %s Pose" % (name, label, pose), root,
                       components=[comp("BoneFollower", animator=root, bone=GUN_JOINT)])
                 for pose in ("Follow", "Shooting")]
        tip = s.add(name + " " + label + " Gun Point", held, position=muzzle_at)
        flash = s.add(name + " " + label + " Muzzle Flash", held, active=False, position=muzzle_at, components=[
            comp("Light", type="Point", color="#ffb25a", intensity=3, range=4)])
        fields.update({obj: held, follow: poses[0], shooting: poses[1], gun_point: tip, muzzle: flash,
                       flash_speed: rest, sound: SHOT})
        if kind == "RiAssaultRifle":
            # Under the barrel, shining along it.
            s.add(name + " Torch", held, position=[0, 0.25, -0.04], rotation=ONTO_BARREL, components=[
                comp("Light", type="Spot", color="#fff2d8", intensity=1.6, range=14, spotAngle=35)])
    s.field(rig, "FollowPoints", "points", points)
    for k, v in fields.items():
        s.field(root, "FollowAI", k, v)
    return root


def follower_range():
    """A lit square of ground with a stand-in for the player, the follower beside it and a marked
    target ahead: everything the follower needs and nothing else."""
    s = Scene("FollowerRange")
    s.add("Main Camera", tag="MainCamera", position=[0, 4, -9], rotation=[18, 0, 0],
          components=[comp("Camera", farClipPlane=200)])
    s.add("Moon", rotation=[50, 20, 0], components=[comp("Light", type="Directional", color="#6f7fa8",
                                                         intensity=0.6)])
    s.add("Floor", position=[0, -0.5, 0], scale=[30, 1, 30],
          components=[comp("MeshRenderer", mesh="Box", material={"color": "#1f241c"}), comp("BoxCollider")])
    s.add("Navigation Surface", components=[comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.7,
                                                 agentMaxClimb=0.35, cellSize=0.1, cellHeight=0.05)])
    player = s.add("Player", tag="Player", position=[0, 0, -3])
    follower(s, "Follower", [1.6, 0, -4.4], player)
    target = s.add("Range Target", position=[0, 0, 6], components=[
        comp("CapsuleCollider", radius=0.3, height=1.7, center=[0, 0.85, 0]), comp("IAmZombie")])
    s.add("Range Target Post", target, position=[0, 0.85, 0], scale=[0.6, 1.7, 0.6],
          components=[comp("MeshRenderer", mesh="Box", material={"color": "#6b3a2a"})])
    s.objects[target - 1]["layer"] = "Enemy"
    blood = s.add("Range Target Blood", target, active=False, position=[0, 1.4, 0])
    s.field(target, "IAmZombie", "Blood", blood)
    s.write()
