"""The level props that react: the lift switch, the falling prop, the wooden barricade that dissolves
when shot, the flickering emissive lamp and the orbiting hazard. Each is one function a level calls
with its own place and wiring; templates() writes each once under content/templates/ so every copy
shares what it does and the level only passes what differs."""

from scenes.base import Scene, call, comp

LIFT = "templates/Lift.json"
FALLING = "templates/FallingProp.json"
BARRICADE = "templates/Barricade.json"
LAMP = "templates/EmissiveLamp.json"
HAZARD = "templates/OrbitingHazard.json"

THUD = "audio/hit.wav"
WOOD = "#5a3b22"


def lift(s, name, position, up=(), down=(), is_up=False):
    """A lift platform carrying its call switch: each press of the switch (its touch button) runs `up`
    when the lift stands up, `down` otherwise, and flips it. Returns (root, switch)."""
    root = s.add(name, position=list(position))
    s.place(root, LIFT)
    s.add(name + " Floor", root, position=[0, 0.1, 0], scale=[3, 0.2, 3],
          components=[comp("MeshRenderer", mesh="Box", material={"color": "#3a3d40"}), comp("BoxCollider")])
    switch = s.add(name + " Switch", root, position=[1.3, 1.2, 1.3], scale=[0.15, 0.25, 0.1], components=[
        comp("MeshRenderer", mesh="Box", material={"color": "#c8b040", "emissionColor": "#302808"}),
        comp("BoxCollider"), comp("Lift", IsUp=is_up, LiftUp=list(up), LiftDown=list(down))])
    s.component(switch, comp("TouchButton", OnButtonPress=[call(switch, "Lift", "LiftButton")]))
    return root, switch


def falling_prop(s, name, position, scale=(0.25, 0.4, 0.25), colour="#6a5a48", parent=None):
    """A prop held in the air (kinematic) until something calls its KIFalse; it thuds on every landing.
    Returns its id, the target of that call."""
    oid = s.add(name, parent, position=list(position), scale=list(scale), components=[
        comp("MeshRenderer", mesh="Cylinder", material={"color": colour}), comp("CapsuleCollider", radius=0.5, height=1),
        comp("Rigidbody", mass=3, isKinematic=True), comp("AudioSource", clip=THUD), comp("KinematicFalse")])
    s.place(oid, FALLING)
    return oid


def barricade(s, name, position, yaw=0, planks=3, width=2.0):
    """Planks nailed across a way through; a shot (its damage receiver) starts the five-second dissolve,
    after which the barricade is gone. Returns its root."""
    root = s.add(name, position=list(position), rotation=[0, yaw, 0] if yaw else None,
                 components=[comp("BoxCollider", size=[width, round(0.35 * planks + 0.2, 3), 0.2],
                                  center=[0, round(0.2 + 0.175 * planks, 3), 0])])
    s.place(root, BARRICADE)
    renderers = []
    for i in range(planks):
        renderers.append(s.add("%s Plank %d" % (name, i + 1), root, position=[0, 0.35 + 0.4 * i, 0],
                               rotation=[0, 0, 6 if i % 2 else -5], scale=[width, 0.25, 0.06],
                               components=[comp("MeshRenderer", mesh="Box", material={"color": WOOD})]))
    s.component(root, comp("WoodDisolve", mesh=renderers))
    s.component(root, comp("DamageReceiver", onReceiveDamage=[call(root, "WoodDisolve", "DissolveTrue")]))
    return root


def emissive_lamp(s, name, position, light="#ffd8a0", intensity=0.5, rng=6, parent=None):
    """A hanging bulb whose glow flickers through random colours (fading as play goes on), with a
    steady point light under it. Returns the bulb."""
    bulb = s.add(name, parent, position=list(position), scale=[0.15, 0.15, 0.15], components=[
        comp("MeshRenderer", mesh="Sphere", material={"color": "#202020", "emissionColor": light}),
        comp("EmisiveColor")])
    s.place(bulb, LAMP)
    s.add(name + " Light", bulb, components=[comp("Light", type="Point", color=light, intensity=intensity, range=rng)])
    return bulb


def orbiting_hazard(s, name, centre, radius=3.0, speed=1.5, height=1.0):
    """A swinging weight circling `centre` about the vertical, `speed` degrees a frame. Returns
    (pivot, hazard)."""
    pivot = s.add(name + " Pivot", position=list(centre))
    hazard = s.add(name, position=[centre[0] + radius, centre[1] + height, centre[2]], components=[
        comp("MeshRenderer", mesh="Sphere", material={"color": "#6a1010", "emissionColor": "#200404"}),
        comp("SphereCollider"), comp("rotate", rotationPoint=pivot, rotSpeed=speed)])
    s.place(hazard, HAZARD)
    return pivot, hazard


def templates():
    """Writes the props' templates from a layout of their own that is no scene of the game."""
    s = Scene("Prop Templates")
    lift(s, "Lift", [0, 0, 0])
    falling_prop(s, "Falling Prop", [0, 2, 0])
    barricade(s, "Barricade", [0, 0, 4])
    emissive_lamp(s, "Emissive Lamp", [0, 3, 0])
    orbiting_hazard(s, "Orbiting Hazard", [0, 0, 8])
    s.write_templates_only()
