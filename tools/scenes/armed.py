"""The warehouse's armed hunters, written once as templates a level places with its own patrol points:
a squad hunter that punches (templates/HunterMelee.json), one that shoots (templates/HunterGun.json),
the hunter that falls limp and gets up again (templates/NewEnemy.json), and the enemies' shot
(templates/EnemyBullet.json), a small glowing tracer that leaves a flash and a report at the muzzle.
The squad hunters find the player by its tag, spread an alert to a squad mate they touch while they see
the player, and are struck through their trigger volume, the body's damage receiver and explosions."""

from scenes.base import Scene, comp

MELEE = "templates/HunterMelee.json"
GUN = "templates/HunterGun.json"
NEW_ENEMY = "templates/NewEnemy.json"
BULLET = "templates/EnemyBullet.json"
# As the other hunters': the controller gives the player 1000 health that comes back at once after a
# blow, so only a blow of the whole 1000 ends the run; a punch or a shot that lands kills.
BLOW = {"damageValue": 1000}
TRACER = "#ffb347"


def squad_hunter(s, name, position, shooting, yaw=0):
    """A squad hunter at position facing yaw, in shooting mode or punching. Returns its root."""
    controller = "animators/hunter_gun.json" if shooting else "animators/hunter_melee.json"
    model = "models/characters/hunter_b.glb" if shooting else "models/characters/hunter_a.glb"
    # The root's sphere is its trigger volume: blows tagged "EnemyHit" strike through it, and a squad
    # mate that sees the player and steps into it passes on the alert. The alert needs the mate's solid
    # body on the root, beside its brain, as trigger volumes do not meet each other. Hits on the body
    # reach the brain as a Hittable: its damage event stays empty.
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, tag="Enemy", components=[
        comp("NavMeshAgent", speed=1.5, radius=0.3, height=1.8, acceleration=12, angularSpeed=360),
        comp("Animator", controller=controller),
        comp("SphereCollider", isTrigger=True, radius=1.2, center=[0, 0.9, 0]),
        comp("CapsuleCollider", radius=0.3, height=1.8, center=[0, 0.9, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DamageReceiver"),
        comp("OrvelNewAi"),
        comp("TellOthers"),
        comp("IAmZombie")])
    s.place(root, GUN if shooting else MELEE)
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=model)])
    # On the hunter's axis, inside its own capsule, which a ray starting in it does not meet.
    eye = s.add(name + " Eye", root, position=[0, 1.6, 0])
    laugh = s.add(name + " Laugh", root, components=[comp("AudioSource", clip="audio/laugh.wav")])
    fields = {"aiState": "Shooting" if shooting else "AI", "CurrentHealth": 100, "MaxAngle": 60.0,
              "MaxRadius": 15.0 if shooting else 12.0, "Timeleft": 5.0, "blowDamage": BLOW, "VisionCenterPoint": eye,
              "laugh": laugh, "reduceHealth": 25, "maxDistanceToIgnore": 10.0}
    if shooting:
        muzzle = s.add(name + " Muzzle", root, position=[0.15, 1.4, 0.6])
        fields.update({"bulletSpawnPoint": muzzle, "bullet": BULLET})
    for k, v in fields.items():
        s.field(root, "OrvelNewAi", k, v)
    s.field(root, "TellOthers", "orvelNew", root)
    return root


def new_enemy(s, name, position, yaw=0):
    """The hunter that goes limp at 0 hit points and stands up again on getup. Returns its root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        comp("NavMeshAgent", speed=1.5, radius=0.3, height=1.8, acceleration=12, angularSpeed=360),
        comp("Animator", controller="animators/hunter_melee.json"),
        comp("NewEnemyAi"),
        comp("IAmZombie"),
        # Its death stops the animator, which hands the body to the ragdoll; getup stands it up.
        comp("Ragdoll", fromSkeleton=True, mass=80),
        comp("RagdollBlender", blendSeconds=0.6)])
    s.place(root, NEW_ENEMY)
    # Hits on the body reach the brain as a Hittable: its damage event stays empty.
    s.add(name + " Body", root, tag="Zombie", components=[
        comp("CapsuleCollider", radius=0.3, height=1.8, center=[0, 0.9, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("DamageReceiver")])
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model="models/characters/hunter_a.glb")])
    eye = s.add(name + " Eye", root, position=[0, 1.6, 0])
    for k, v in {"Health": 100, "MaxAngle": 60.0, "MaxRadius": 12.0, "Timeleft": 5.0, "VisionCenterPoint": eye}.items():
        s.field(root, "NewEnemyAi", k, v)
    return root


def bullet(s):
    """The shot: a tracer flying along its forward, with the muzzle's flash and report as a child that it
    leaves behind when it starts. Its one placement waits under an inactive holder, so the template itself
    is active and so is every copy a shot spawns."""
    holder = s.add("Enemy Bullet Holder", active=False)
    root = s.add("Enemy Bullet", holder, components=[comp("EnemyProjectile", speed=30.0, lifetime=2.0)])
    s.place(root, BULLET)
    s.add("Enemy Bullet Tracer", root, scale=[0.03, 0.03, 0.3], components=[
        comp("MeshRenderer", mesh="Sphere", castShadows=False,
             material={"color": "#402010", "emissionColor": TRACER})])
    s.add("Enemy Bullet Flash", root, components=[
        comp("Light", type="Point", color=TRACER, intensity=2.5, range=4.0),
        comp("AudioSource", clip="audio/shot.wav"),
        comp("MuzzleFlash", flashSeconds=0.06, lingerSeconds=1.0)])
    s.add("Enemy Bullet Flash Glow", s.objects[-1]["id"], scale=[0.15, 0.15, 0.15], components=[
        comp("MeshRenderer", mesh="Sphere", castShadows=False,
             material={"color": "#000000", "emissionColor": "#fff0b0"})])
    return root


def templates():
    """Writes the four templates from a layout of their own that is no scene of the game."""
    s = Scene("Armed Hunter Templates")
    squad_hunter(s, "Hunter Melee", [0, 0, 0], shooting=False)
    squad_hunter(s, "Hunter Gun", [3, 0, 0], shooting=True)
    new_enemy(s, "New Enemy", [6, 0, 0])
    bullet(s)
    s.write_templates_only()
