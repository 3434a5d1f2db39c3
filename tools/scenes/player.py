"""The player: controller, health, mover, body, cameras and flashlight."""

from scenes.base import call, comp


def player(s, gc, camera, start):
    """Adds the player to a level scene; returns the ids other pieces point at."""
    player = s.add("Player", tag="Player", position=start,
                   components=[comp("CharacterController"),
                               comp("PlayerCharacter", onDead=[call(gc, "gamecontroller", "GameOverOnDeath")]),
                               comp("SimpleWalker", cameraTarget=camera)])
    # The capsule drawn at the controller's size (radius 0.4, height 1.8).
    s.add("Player Body", player, scale=[0.8, 0.9, 0.8],
          components=[comp("MeshRenderer", mesh="Capsule", material={"color": "#5a6270"})])
    fps = s.add("FPS Camera", player, position=[0, 0.7, 0], components=[comp("Camera", farClipPlane=1000, depth=1)])
    s.add("Flashlight", fps, components=[comp("Light", type="Spot", color="#fff2d8", intensity=2, range=18,
                                              spotAngle=45)])
    return {"player": player, "fps": fps}
