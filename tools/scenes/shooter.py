"""The shooting patrol: one placeable armed enemy with a handgun, written once as
templates/ShootingPatrol.json. It stands inert until it is hit or an armed player walks into its
trigger, then patrols the points the level passes; its shooting clip spawns the projectile at the
muzzle: the enemies' shared bullet, templates/EnemyBullet.json."""

from scenes.base import Scene, comp

MODEL = "models/characters/hunter_b.glb"
TEMPLATE = "templates/ShootingPatrol.json"


def shooting_patrol(s, name, position, walk_points, yaw=0, health=100):
    """A shooting patrol at position facing yaw; walk_points are references to its patrol points,
    visited in order. Returns its root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        # Walks at 1.5 and runs at 3 m/s; the brain sets the speed.
        comp("NavMeshAgent", speed=1.5, radius=0.35, height=1.85, acceleration=10, angularSpeed=240),
        comp("Animator", controller="animators/shooter.json"),
        comp("AudioSource", clip="audio/growl.wav"),
        # The player walking in with a weapon in hand provokes it.
        comp("SphereCollider", isTrigger=True, radius=3.0, center=[0, 1, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("ShootingAI"),
        comp("IAmZombie")])
    s.place(root, TEMPLATE)
    # Hits on the body reach the brain's Damage as a Hittable: its damage event stays empty.
    body = s.add(name + " Body", root, tag="Enemy", components=[
        comp("CapsuleCollider", radius=0.35, height=1.85, center=[0, 0.92, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DamageReceiver")])
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=MODEL)])
    muzzle = s.add(name + " Muzzle", root, position=[0.25, 1.4, 0.55])
    fields = {"Health": health, "WalkPoints": list(walk_points), "wolfHowlSound": "audio/growl.wav",
              "wolfGrowlSound": "audio/growl.wav", "aud": root, "colliders": [body],
              "bulletSpawnPoint": muzzle, "bullet": "templates/EnemyBullet.json"}
    for k, v in fields.items():
        s.field(root, "ShootingAI", k, v)
    return root


def templates():
    """Writes the template from a layout of its own that is no scene of the game: the level that
    places it passes its own patrol points."""
    s = Scene("Shooting Patrol Templates")
    points = [s.add("Patrol Point %d" % (i + 1), position=list(p)) for i, p in enumerate([(0, 0, 8), (8, 0, 0)])]
    shooting_patrol(s, "Shooting Patrol", [0, 0, 0], points)
    s.write_templates_only()
