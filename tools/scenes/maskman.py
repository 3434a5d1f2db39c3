"""The masked man: one placeable hunter written once as templates/MaskMan.json, and the limp body he
leaves when he dies (templates/MaskManRagdoll.json). The level that places him passes his roaming
points, his attack goal marker, the point the marker is moved to for each attack (near the player)
and the player as ellie; his health bar rides over his head on a canvas of his own, drawn under the
HUD's buttons and letting every touch through to them."""

from scenes import hunter
from scenes.base import Scene, comp

MODEL = "models/characters/masked_man.glb"
TEMPLATE = "templates/MaskMan.json"
RAGDOLL = "templates/MaskManRagdoll.json"
# As the other hunters': the controller gives the player 1000 health that comes back at once after
# a blow, so only a blow of the whole 1000 ends the run.
BLADE = {"damageValue": 1000}


def mask_man(s, name, position, points, target, local_target, player, yaw=0, health=200):
    """A masked man at position facing yaw. points are references to his roaming points, target the goal
    marker he glides to in the attack phase, local_target the point the marker is moved to for each
    attack, player the reference to the player object. Returns his root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        comp("Animator", controller="animators/masked_man.json"),
        comp("AudioSource", clip="audio/laugh.wav"),
        comp("MaskMan"),
        comp("IAmZombie")])
    s.place(root, TEMPLATE)
    hunter.body(s, name, root, "MaskedMan", MODEL, radius=0.35, height=1.85, middle=0.92)
    bar = hunter.health_bar(s, name, root, health, "#6b6b8b")
    fields = {"speed": 2.5, "points": list(points), "delayPerPoint": 2.0, "target": target, "attackTime": 10.0,
              "health": health, "HealthSlider": bar, "ellie": player, "localTarget": local_target,
              "MaskRagdoll": RAGDOLL, "blowDamage": BLADE, "audioSource": root, "shok": "audio/laugh.wav",
              "attackDamageDistance": 2.0}
    for k, v in fields.items():
        s.field(root, "MaskMan", k, v)
    return root


def ragdoll(s):
    """The limp body a dead masked man leaves."""
    return hunter.ragdoll(s, "Mask Man Ragdoll", RAGDOLL, MODEL, "animators/masked_man_corpse.json", 80)


def templates():
    """Writes both templates from a layout of their own that is no scene of the game: the level that
    places him passes its own points, marker and player."""
    s = Scene("Mask Man Templates")
    player = s.add("Player", tag="Player")
    points = [s.add("Roaming Point %d" % (i + 1), position=list(p)) for i, p in enumerate([(0, 0, 6), (6, 0, 0)])]
    marker = s.add("Attack Goal", position=[0, 0, 3])
    near = s.add("Near Player", player, position=[0, 0, -1])
    mask_man(s, "Mask Man", [0, 0, 0], points, marker, near, player)
    ragdoll(s)
    s.write_templates_only()
