"""The unarmed companion: one placeable piece a level calls, written once as templates/Companion.json.
She keeps near the player by distance bands, crouches when the player crouches, and glances at the
nearest enemy tagged "Ai" when a scene event calls her sensor's LookAtEnemy. Scene events switch
her between following ("ChangeAiToAi"), a hold in her current pose ("changeAiToTemp") and a stop
in the idle pose ("ChangeAiToStopAI"). The yard is a small scene of its own to try her out in."""

from scenes.base import Scene, comp
from scenes.level import FLOOR, solid

MODEL = "models/characters/companion.glb"
TEMPLATE = "templates/Companion.json"


def companion(s, name, position, yaw=0, stand_near=0):
    """A companion at position facing yaw; within stand_near metres of the player she keeps what
    she was doing. Returns her root."""
    root = s.add(name, position=position, rotation=[0, yaw, 0] if yaw else None, components=[
        # The brain sets the speeds: 1.5 m/s walking, 3.5 m/s running.
        comp("NavMeshAgent", speed=3.5, radius=0.3, height=1.7, acceleration=10, angularSpeed=360),
        comp("Animator", controller="animators/companion.json"),
        comp("CompanionAI"),
        comp("CustomSensor")])
    s.place(root, TEMPLATE)
    # On the layer the hunters' eyes look for.
    s.add(name + " Body", root, layer="Companion", components=[
        comp("CapsuleCollider", radius=0.25, height=1.7, center=[0, 0.85, 0]),
        comp("Rigidbody", isKinematic=True, useGravity=False)])
    s.add(name + " Model", root, components=[comp("SkinnedMeshRenderer", model=MODEL)])
    s.field(root, "CompanionAI", "standNearDistance", stand_near)
    return root


def companion_yard():
    """A lit floor with a stand-in player and one companion 6 m behind it."""
    s = Scene("CompanionYard")
    s.add("Main Camera", tag="MainCamera", position=[0, 5, -14], rotation=[15, 0, 0],
          components=[comp("Camera")])
    s.add("Floor", position=[0, -0.5, 0], scale=[30, 1, 30], components=solid(FLOOR))
    s.add("Navigation Surface", components=[comp("NavMeshSurface", agentRadius=0.3, agentHeight=1.7,
                                                 agentMaxClimb=0.35, cellSize=0.1, cellHeight=0.05)])
    s.add("Sun", rotation=[50, 30, 0], components=[comp("Light", type="Directional", intensity=1.0)])
    player = s.add("Player", tag="Player", position=[0, 0, 0], components=[comp("PlayerCharacter")])
    # A post of the player's height, so one can see whom she follows.
    s.add("Player Marker", player, position=[0, 0.85, 0], scale=[0.4, 1.7, 0.4],
          components=[comp("MeshRenderer", mesh="Box", material={"color": "#8a7a52"})])
    companion(s, "Companion", [0, 0, -6])
    s.write()
