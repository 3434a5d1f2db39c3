"""The fat brute: one placeable hunter a level calls with its waypoints and targets, written once as
templates/Fat.json, and the limp body it leaves when it dies (templates/FatRagdoll.json). It patrols
its waypoints until its view sensor sees the player or a companion, or a hit lands, then hunts for
good; it can switch between the player and a companion. A level that knocks it down (its animator
switched off) stands it up again with its `getup`. Its health bar rides over its head on a canvas of
its own, drawn under the HUD's buttons and letting every touch through to them."""

from scenes import hunter
from scenes.base import Scene, comp

MODEL = "models/characters/fat.glb"
TEMPLATE = "templates/Fat.json"
RAGDOLL = "templates/FatRagdoll.json"
# As the other hunters': the controller gives the player 1000 health that comes back at once after
# a blow, so only a blow of the whole 1000 ends the run.
SLAM = {"damageValue": 1000}


def fat(s, name, position, waypoints, player, companion=None, yaw=0, state="Patrol", health=400,
        switch_targets=False):
    """A fat brute at position facing yaw. waypoints are (x, y, z) places it patrols in order; player is
    the reference to the player object (its first target and bothTarget entry 1); companion is the
    companion's reference (entry 0), switched to when switch_targets is set. Returns its root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        # Patrols at 1.3, walks at 2 and runs at 4 m/s; the brain sets the speed every frame.
        comp("NavMeshAgent", speed=1.3, radius=0.5, height=1.9, acceleration=10, angularSpeed=200),
        comp("Animator", controller="animators/fat.json"),
        comp("AudioSource", clip="audio/growl.wav"),
        comp("Fat"),
        comp("IAmZombie"),
        # Limp only when knocked down; the get-up blends it back into its animation.
        comp("Ragdoll", fromSkeleton=True, mass=140),
        comp("RagdollBlender")])
    s.place(root, TEMPLATE)
    hunter.body(s, name, root, "fat", MODEL, radius=0.5, height=1.9, middle=0.95)
    # Ahead of the face, outside the body's own capsule.
    eye = s.add(name + " Eye", root, position=[0, 1.7, 0.55], components=[
        comp("FieldOfView", viewRadius=14.0, viewAngle=100.0, targetMask=["Player", "Companion"],
             obstacleMask=["Default", "Wall"])])
    bar = hunter.health_bar(s, name, root, health, "#8b1a1a")
    points = [s.add("%s Waypoint %d" % (name, i + 1), position=list(p)) for i, p in enumerate(waypoints)]
    fields = {"fatState": state, "health": health, "dumpingInputVertical": 0.08, "maxDistanceToWalk": 4.0,
              "maxDistanceToRun": 10.0, "minDistanceToAttack": 1.8, "nextWaypointPassRadius": 1,
              "waypointsContainer": points, "target": player, "fieldOfView": eye,
              "audioSource": root, "attackAudioClip": "audio/growl.wav", "attackAudioClip2": "audio/growl.wav",
              "deathAudioClip": "audio/growl.wav", "getHitAudioClip": "audio/hit.wav",
              "idleAudioClips": ["audio/growl.wav"], "HealthSlider": bar, "fatRagdoll": RAGDOLL,
              "bothTarget": [companion, player], "isMoreTargets": switch_targets, "blowDamage": SLAM,
              "playerTargetingTime": 6.0, "adamTargetingTime": 4.0, "attackDamageDistance": 2.5}
    for k, v in fields.items():
        s.field(root, "Fat", k, v)
    return root


def ragdoll(s):
    """The limp body a dead brute leaves."""
    return hunter.ragdoll(s, "Fat Ragdoll", RAGDOLL, MODEL, "animators/fat_corpse.json", 140)


def templates():
    """Writes both templates from a layout of their own that is no scene of the game: the levels that
    place the brute pass their own waypoints and targets."""
    s = Scene("Fat Templates")
    player = s.add("Player", tag="Player")
    fat(s, "Fat", [0, 0, 0], [(0, 0, 6), (6, 0, 0)], player)
    ragdoll(s)
    s.write_templates_only()
