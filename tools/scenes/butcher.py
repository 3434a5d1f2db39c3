"""The butcher: one placeable hunter a level calls with its waypoints and targets, written once as
templates/Butcher.json, and the limp body it leaves when it dies (templates/ButcherRagdoll.json).
It patrols its waypoints until its view sensor sees the player or a companion, then hunts for good;
its health bar rides over its head on a canvas of its own, drawn under the HUD's buttons and
letting every touch through to them."""

from scenes import hunter
from scenes.base import Scene, comp

MODEL = "models/characters/butcher.glb"
TEMPLATE = "templates/Butcher.json"
RAGDOLL = "templates/ButcherRagdoll.json"
# As the other hunters': the controller gives the player 1000 health that comes back at once after
# a blow, so only a blow of the whole 1000 ends the run.
CLEAVER = {"damageValue": 1000}


def butcher(s, name, position, waypoints, player, companions=(None, None), yaw=0, state="Patrol", health=300,
            switch_targets=False):
    """A butcher at position facing yaw. waypoints are (x, y, z) places it patrols in order; player is the
    reference to the player object (its first target and bothTarget entry 2); companions are the two
    companions' references (entries 0 and 1), switched to when switch_targets is set. Returns its root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        # Patrols at 1.3, walks at 2 and runs at 3 m/s; the brain sets the speed every frame.
        comp("NavMeshAgent", speed=1.3, radius=0.35, height=1.9, acceleration=10, angularSpeed=240),
        comp("Animator", controller="animators/butcher.json"),
        comp("AudioSource", clip="audio/growl.wav"),
        comp("Butcher"),
        comp("IAmZombie")])
    s.place(root, TEMPLATE)
    hunter.body(s, name, root, "butcher", MODEL, radius=0.35, height=1.9, middle=0.95)
    # Ahead of the face, outside the body's own capsule.
    eye = s.add(name + " Eye", root, position=[0, 1.75, 0.4], components=[
        comp("FieldOfView", viewRadius=15.0, viewAngle=110.0, targetMask=["Player", "Companion"],
             obstacleMask=["Default", "Wall"])])
    bar = hunter.health_bar(s, name, root, health, "#8b1a1a")
    points = [s.add("%s Waypoint %d" % (name, i + 1), position=list(p)) for i, p in enumerate(waypoints)]
    fields = {"butcherState": state, "health": health, "dumpingInputVertical": 0.1, "maxDistanceToWalk": 4.0,
              "maxDistanceToRun": 10.0, "minDistanceToAttack": 1.6, "nextWaypointPassRadius": 1,
              "waypointsContainer": points, "target": player, "fieldOfView": eye,
              "audioSource": root, "attackAudioClip": "audio/growl.wav", "attackAudioClip2": "audio/growl.wav",
              "getHitAudioClip": "audio/hit.wav", "idleAudioClips": ["audio/growl.wav"], "HealthSlider": bar,
              "butcherRagdoll": RAGDOLL, "bothTarget": list(companions) + [player], "isMoreTargets": switch_targets,
              "blowDamage": CLEAVER, "playerTargetingTime": 6.0, "adamTargetingTime": 4.0,
              "attackDamageDistance": 2.5}
    for k, v in fields.items():
        s.field(root, "Butcher", k, v)
    return root


def ragdoll(s):
    """The limp body a dead butcher leaves."""
    return hunter.ragdoll(s, "Butcher Ragdoll", RAGDOLL, MODEL, "animators/butcher_corpse.json", 110)


def templates():
    """Writes both templates from a layout of their own that is no scene of the game: the levels that
    place the butcher pass their own waypoints and targets."""
    s = Scene("Butcher Templates")
    player = s.add("Player", tag="Player")
    butcher(s, "Butcher", [0, 0, 0], [(0, 0, 6), (6, 0, 0)], player)
    ragdoll(s)
    s.write_templates_only()
