"""The player: controller, health and stance, mover, camera swap, body, cameras, hand and flashlight."""

from scenes.base import call, comp
from scenes.zombies import HURT

SHOT = "audio/shot.wav"


def player(s, gc, camera, start):
    """Adds the player to a level scene; returns the ids other pieces point at.

    "player" also holds the shooter ("shooter"); weapons hang under "hand", and each firearm
    points its muzzleFlash at "muzzle_flash" and its shotSource at "shot_sound".
    """
    # The origin is at the feet, as the hunters assume: they aim their sight ray one metre above
    # it, at the chest, so a capsule centred on the origin would have that ray pass over its head.
    player = s.add("Player", tag="Player", layer="Player", position=start,
                   components=[comp("CharacterController", center=[0, 0.9, 0]),
                               comp("PlayerCharacter", onDead=[call(gc, "gamecontroller", "GameOverOnDeath")]),
                               comp("IAmPlayer"),
                               comp("AudioSource"),
                               comp("SoundOnDamage", HurtSound=HURT)])
    s.field(player, "PlayerCharacter", "onHurt", [call(player, "SoundOnDamage", "ProduceSound")])
    s.place(player, "templates/PlayerRig.json")
    # The survivor seen from behind in the third-person view; its walk follows the controller.
    body = s.add("Player Body", player, components=[comp("Animator", controller="animators/player_body.json")])
    s.add("Player Body Model", body, components=[comp("SkinnedMeshRenderer", model="models/characters/player_body.glb")])
    s.component(player, comp("LocomotionAnimator", animator=body))
    # Both views carry the main-camera tag: the swap keeps exactly one of them enabled. The
    # settings switch the main camera's effects; the first-person view takes them from there.
    fps = s.add("FPS Camera", player, tag="MainCamera", position=[0, 1.6, 0],
                components=[comp("Camera", nearClipPlane=0.03, farClipPlane=1000, depth=1),
                            comp("PostProcessLayer", settingsFrom=camera)])
    s.add("Flashlight", fps, components=[comp("Light", type="Spot", color="#fff2d8", intensity=2, range=18,
                                              spotAngle=45)])
    # The first-person arms: their rig's root is the eye, and the weapon in hand rides their
    # "Weapon" joint.
    arms = s.add("FP Arms", fps, components=[comp("Animator", controller="animators/arms.json")])
    arms_model = s.add("FP Arms Model", arms, components=[comp("SkinnedMeshRenderer", model="models/fp/arms.glb",
                                                               castShadows=False)])
    hand = s.add("Right Hand", fps, components=[comp("AudioSource", clip=SHOT)])
    flash = s.add("Muzzle Flash", hand, active=False, position=[0.25, -0.2, 0.9],
                  components=[comp("Light", type="Point", color="#ffc873", intensity=3, range=6)])
    s.component(player, comp("PlayerMover", cameraTarget=camera, firstPersonCamera=fps, headHeight=1.5, body=body))
    s.component(player, comp("CameraSwap", thirdPersonCamera=camera, firstPersonCamera=fps, firstPersonOnly=[arms_model],
                                 thirdPersonOnly=[body]))
    return {"player": player, "fps": fps, "arms": arms, "shooter": player, "hand": hand, "muzzle_flash": flash,
            "shot_sound": hand}
