"""The zombie: one placeable piece every level can call, written once as templates/Zombie.json, and
the limp body it leaves when it dies (templates/ZombieCorpse.json). Its modes: "AI" wanders its
points and hunts the player by distance, "zombieEating" crouches over a meal until the player comes
near, "ZombieDead" lies as a corpse until the player comes within 3 m, "Dummy" stands inert."""

from scenes.base import call, comp

MODELS = {"a": "models/characters/zombie_a.glb", "b": "models/characters/zombie_b.glb",
          "c": "models/characters/zombie_c.glb"}
CORPSE = "templates/ZombieCorpse.json"
# The controller gives the player 1000 health that comes back at once after a blow, so only a
# blow of the whole 1000 ends the run: a bite kills, as the old woman's blow does.
BITE = {"damageValue": 1000}
HURT = ["audio/hurt_1.wav", "audio/hurt_2.wav", "audio/hurt_3.wav"]
# The corpse's push, over one physics step on its first bone: it falls back a third of a metre or so.
CORPSE_THRUST = 6000


def zombie(s, name, position, yaw=0, mode="AI", walk_points=(), model="a", health=100):
    """A zombie at position facing yaw, in one of the brain's modes; walk_points are (x, y, z) places
    it wanders between in order. Returns its root."""
    # The body is on the root beside its marker, on the layer the follower's eyes look for: a sensor
    # lists the marker of the collider's own object.
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, tag="Zombie", layer="Enemy",
                 components=[
        # Walks at the Walk clip's 0.9 m/s and runs at the Run clip's 3.5 m/s.
        comp("NavMeshAgent", speed=0.9, radius=0.3, height=1.7, acceleration=10, angularSpeed=360),
        comp("Animator", controller="animators/zombie.json"),
        comp("AudioSource", clip="audio/growl.wav", volume=0.6),
        comp("ZombieAI"),
        comp("IAmZombie"),
        comp("SoundOnDamage", HurtSound=HURT),
        comp("Ragdoll", fromSkeleton=True, mass=60),
        comp("RagdollBlender", getUpFaceUpState="GetUp", getUpFaceDownState="GetUp", blendSeconds=0.6)])
    s.place(root, "templates/Zombie.json")
    # A spray at the chest on every hit, by the player's shots and the follower's alike.
    blood = s.add(name + " Blood", root, active=False, position=[0, 1.35, 0], components=[comp("ParticleBurst")])
    s.field(root, "IAmZombie", "Blood", blood)
    for c in (comp("CapsuleCollider", radius=0.2, height=1.7, center=[0, 0.85, 0]),
              comp("Rigidbody", isKinematic=True, useGravity=False),
              comp("DamageReceiver", onReceiveDamage=[dict(call(root, "ZombieAI", "Damage"), argument="passed"),
                                                      call(root, "SoundOnDamage", "ProduceSound"),
                                                      call(blood, "ParticleBurst", "Play")])):
        s.component(root, c)
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=MODELS[model])])
    chase = s.add(name + " Chase Sound", root, components=[comp("AudioSource", clip="audio/growl.wav", loop=True)])
    points = [s.add("%s Walk Point %d" % (name, i + 1), position=list(p)) for i, p in enumerate(walk_points)]
    fields = {"aiState": mode, "CurrentHealth": health, "NavSpeed": 3.5, "WalkSpeed": 0.9, "blowDamage": BITE,
              "ZombiePrefab": CORPSE, "Chase": chase, "IfChase": True, "wolfHowlSound": "audio/growl.wav",
              "wolfGrowlSound": ["audio/growl.wav"], "IdleSound": ["audio/growl.wav"], "WalkPoints": points}
    for k, v in fields.items():
        s.field(root, "ZombieAI", k, v)
    return root


def corpse(s):
    """The body a dead zombie leaves: pushed the way the player faces, whole for 2 s, then dissolved
    over 5 s and removed. Its one placement waits under an inactive holder, so the template itself
    is active and so is every copy a death spawns."""
    holder = s.add("Zombie Corpse Holder", active=False)
    root = s.add("Zombie Corpse", holder, components=[
        comp("Animator", controller="animators/zombie_corpse.json"),
        comp("Ragdoll", fromSkeleton=True, mass=60, simulateOnStart=True),
        # After the ragdoll, which builds the bones it pushes.
        comp("zombieRagdoll", thrust=CORPSE_THRUST),
        comp("DeadZombie")])
    s.place(root, CORPSE)
    # The last blow's spray, as the body falls.
    s.add("Zombie Corpse Blood", root, position=[0, 1.2, 0], components=[comp("ParticleBurst", count=16)])
    model = s.add("Zombie Corpse Model", root, components=[comp("SkinnedMeshRenderer", model=MODELS["a"])])
    s.field(root, "DeadZombie", "mesh", [model])
    return root
