"""A level scene (controller, cameras, player, HUD and panels) and the generic content scene."""

from scenes import house, inventory, player as player_rig
from scenes.base import CLICK, WHITE, Scene, call, comp
from scenes.widgets import effects_volume, flag_fields, language_panel, loading_screen, settings_widgets


LEVELS = {
    2: {"title": "THE HOUSE", "start": [0, 0.1, -12], "clear": [2, 1, 14.5], "isLevel3": False,
        "walls": [("Hall Wall Left", [-6, 2, 0], [0.4, 4, 30]), ("Hall Wall Right", [6, 2, 0], [0.4, 4, 30])]},
    3: {"title": "THE GRAVEYARD", "start": [-10, 1, -10], "clear": [24, 1, 9], "isLevel3": True,
        "walls": [("Cemetery Fence North", [0, 1, 18], [36, 2, 0.3]), ("Crypt", [4, 2, 2], [4, 4, 6])]},
    4: {"title": "THE WAREHOUSE", "start": [0, 1, -14], "clear": [-12, 1, 14], "isLevel3": False,
        "walls": [("Shelf Row A", [-4, 2, 0], [1, 4, 20]), ("Shelf Row B", [4, 2, 0], [1, 4, 20])]},
    5: {"title": "THE FINAL", "start": [0, 1, -16], "clear": [0, 1, 18], "isLevel3": False,
        "walls": [("Gate Left", [-3, 2.5, 12], [2, 5, 2]), ("Gate Right", [3, 2.5, 12], [2, 5, 2])]},
}


FLOOR = "#2b2a28"
WALL = "#4a4640"
# Keeps the player on the 40 x 40 floor.
BOUNDARY = [("Boundary North", [0, 2, 20.2], [40.8, 4, 0.4]), ("Boundary South", [0, 2, -20.2], [40.8, 4, 0.4]),
            ("Boundary East", [20.2, 2, 0], [0.4, 4, 40]), ("Boundary West", [-20.2, 2, 0], [0.4, 4, 40])]


def solid(colour):
    return [comp("MeshRenderer", mesh="Box", material={"color": colour}), comp("BoxCollider")]


def level(n):
    plan = LEVELS[n]
    s = Scene("Level%d" % n)
    gc = s.add("Game Controller", components=[comp("gamecontroller"), comp("AudioSource", clip=CLICK)])
    s.component(gc, comp("LevelTimer", controller=gc))
    camera = s.add("Main Camera", tag="MainCamera", position=[0, 6, -20], rotation=[20, 0, 0],
                   components=[comp("Camera", farClipPlane=1000), comp("PostProcessLayer")])
    volume = effects_volume(s)
    probe = s.add("Reflection Probe", position=[0, 2, 0], components=[comp("ReflectionProbe")])
    s.add("Level Settings", components=[comp("RenderSettings", fog=True, fogColor="#07080c", fogDensity=0.045,
                                             ambientLight="#0c0e14")])
    rig = player_rig.player(s, gc, camera, plan["start"])
    fps = rig["fps"]

    aim = s.place(s.canvas("Aim Canvas", sort=1, active=False), "templates/AimCanvas.json")
    crosshair = s.image("Crosshair", aim, size=(12, 12), colour=WHITE)
    # The player rig's weapons show their hits on it.
    s.export(crosshair, "Crosshair")

    hud = s.place(s.canvas("HUD Canvas", active=False), "templates/HudCanvas.json")
    # Looking: a drag on the right half that misses the controls drawn over it (added after it).
    s.add("Touchpad", hud, [comp("RectTransform", anchorMin=[0.5, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                            comp("Image", color="#00000000"), comp("Touchpad")])
    # Escape (or the pad's start) clicks whichever of pause, resume and close is not covered.
    pause_button = s.shortcut(s.button("Pause Button", hud, "II", [call(gc, "gamecontroller", "pause")],
                                       at=(880, 460), size=(100, 100)), "Pause")
    controls = {
        "Joystick": s.add("Joystick", hud, [s.rect(at=(-700, -320), size=(260, 260)), comp("Image", color="#ffffff33"),
                                            comp("Joystick", movementRange=100)]),
        "Fire Button": s.add("Fire Button", hud, [s.rect(at=(760, -320), size=(180, 180)),
                                                  comp("Image", color="#c0303066"),
                                                  comp("InputButton", buttonName="Fire")]),
        "Weapon Button": s.button("Weapon Button", hud, "WEAPON", [call(gc, "gamecontroller", "ChangeWeapon")],
                                  at=(760, -100), size=(160, 90), key="hud.weapon"),
        "Interact Button": s.shortcut(s.button("Interact Button", hud, "USE",
                                               [call(gc, "gamecontroller", "Interact")], at=(540, -320),
                                               size=(160, 90), key="hud.use"), "Interact"),
        "Camera Button": s.button("Camera Button", hud, "VIEW", [call(gc, "gamecontroller", "camChange")],
                                  at=(760, 120), size=(160, 90), key="hud.view"),
    }
    # The layout editor switches these handles on; a press then moves the control.
    for control in controls.values():
        s.component(control, {"type": "DragUi", "enabled": False, "fields": {"Stick": control}})
    # Shown by a door only while the player stands at it, so neither the pause menu nor the
    # layout editor shows or hides it.
    # E (or the pad's Y) clicks it too, before USE and after a PICK button.
    s.shortcut(s.button("Door Button", hud, "DOOR", [call(gc, "gamecontroller", "OpenDoor")], at=(540, -200),
                        size=(160, 90), active=False, key="hud.door"), "Interact", priority=1)
    health = s.image("Health Bar", hud, at=(-640, 460), size=(500, 30), colour="#8a1a1a", type="Filled",
                     fillMethod="Horizontal")
    timer = s.label("Timer", hud, "time 00:00", at=(0, 470), size=(400, 60), font_size=34)
    s.label("Level Title", hud, plan["title"], at=(0, 400), size=(800, 60), font_size=28,
            key="level.title_%d" % n)

    ui = s.canvas("Panels Canvas", sort=10)
    pause = s.place(s.panel("Pause Menu", ui), "templates/PauseMenu.json")
    settings = s.place(s.panel("Settings Panel", ui), "templates/SettingsPanel.json")
    languages = language_panel(s, ui, "Language Panel")
    layout = s.place(s.panel("Controls Panel", ui, colour="#00000055"), "templates/ControlsPanel.json")
    # The editor's shade lets presses through to the HUD's controls beneath it, which are dragged.
    s.field(layout, "Image", "raycastTarget", False)
    game_over = s.place(s.panel("Game Over Panel", ui), "templates/GameOverPanel.json")
    clear = s.place(s.panel("Level Clear Panel", ui), "templates/LevelClearPanel.json")
    no_video = s.place(s.panel("No Video Panel", ui), "templates/NoVideoPanel.json")

    s.label("Pause Title", pause, "PAUSED", at=(0, 400), font_size=64, key="pause.title")
    for i, (name, text, key) in enumerate([("Resume", "RESUME", "pause.resume"), ("Restart", "RESTART", "pause.restart"),
                                           ("Main Menu", "MAIN MENU", "common.main_menu"),
                                           ("Settings", "SETTINGS", "settings.title"),
                                           ("Controls", "CONTROLS", "pause.controls")]):
        b = s.button("Pause " + name, pause, text, [call(gc, "gamecontroller", "PauseMenuButton", i)],
                     at=(0, 240 - 120 * i), key=key)
        if name == "Resume":
            s.shortcut(b, "Pause")

    marker_fields = settings_widgets(s, settings, gc, "gamecontroller", 4, "PotatoMobile")
    # The look sensitivity: the view turns at its normal speed at the first-run value 0.05, from a
    # fifth of it to twice it along the slider, from the next frame on.
    look = dict(call(rig["player"], "PlayerMover", "SetLookSensitivity"), argument="passed")
    slider = s.slider("Sensitivity Slider", settings, at=(440, -120), size=(400, 40), minValue=0.01, maxValue=0.1,
                      value=0.05, calls=[call(gc, "gamecontroller", "SliderButton"), look])
    s.button("Post Processing", settings, "EFFECTS", [call(gc, "gamecontroller", "PostProcesson")], at=(440, -230),
             key="settings.effects")
    flags = flag_fields(s, settings, at=(-800, -380))
    s.button("Settings Language", settings, "LANGUAGE", [call(languages, "GameObject", "setActive", True)],
             at=(-440, -380), key="settings.language")
    s.shortcut(s.button("Settings Close", settings, "CLOSE", [call(settings, "GameObject", "setActive", False),
                                                              call(pause, "GameObject", "setActive", True)],
                        at=(0, -380), key="common.close"), "Pause")

    s.label("Controls Title", layout, "DRAG THE CONTROLS", at=(0, 300), font_size=44, key="controls.title")
    s.button("Controls Reset", layout, "RESET", [call(gc, "gamecontroller", "ControllsButton", 0)], at=(-200, 180),
             key="controls.reset")
    s.button("Controls Done", layout, "DONE", [call(gc, "gamecontroller", "ControllsButton", 1)], at=(200, 180),
             key="controls.done")

    s.label("Game Over Title", game_over, "YOU DIED", at=(0, 300), font_size=72, key="game_over.title")
    s.button("Retry", game_over, "RETRY", [call(gc, "gamecontroller", "GameOverbutton", 1)], at=(0, 60), key="game_over.retry")
    s.button("Game Over Main Menu", game_over, "MAIN MENU", [call(gc, "gamecontroller", "GameOverbutton", 2)],
             at=(0, -60), key="common.main_menu")

    s.label("Level Clear Title", clear, "LEVEL CLEARED", at=(0, 300), font_size=72, key="level_clear.title")
    for i, (name, text, key) in enumerate([("Next Level", "NEXT LEVEL", "level_clear.next"),
                                           ("Replay", "REPLAY", "level_clear.replay"),
                                           ("Level Clear Main Menu", "MAIN MENU", "common.main_menu")]):
        s.button(name, clear, text, [call(gc, "gamecontroller", "LevelClearButton", i)], at=(0, 100 - 120 * i),
                 key=key)

    s.label("No Video Text", no_video, "NO VIDEO AVAILABLE", at=(0, 100), font_size=44, key="no_video.text")
    s.button("No Video Close", no_video, "OK", [call(no_video, "GameObject", "setActive", False)], at=(0, -60),
             key="common.ok")

    error = s.add("Error Line", ui, [s.rect(at=(0, 320), size=(1400, 70)),
                                     comp("Text", text="", fontSize=36, alignment="MiddleCenter", color="#ff5a4a"),
                                     comp("CanvasGroup", alpha=0, blocksRaycasts=False)], active=False)
    screen, bar = loading_screen(s, ui)

    hud_objects = list(controls.values()) + [health, timer]
    fields = {"isLevel3": plan["isLevel3"], "LevelName": "Level%dContent" % n,
              "dragUiButtons": list(controls.values()), "reflectionProbe": [probe], "ObjectsToOff": hud_objects,
              "pauseMenuPanel": pause, "SettingsPanel": settings, "gameoverPanel": game_over,
              "LevelClearPanel": clear, "noAdsPanel": no_video, "LoadingScreen": screen, "ProgressBar": bar,
              "text": timer, "myAudioBack": gc, "controllsPanel": layout, "controllMenuButtonsOff": [pause_button],
              "LanguagePanel": languages, "errorLine": error, "errorLinee": error, "FpsCam": fps,
              "aimCanvas": aim, "Canvas": hud, "slider": slider, "PPCamera": camera,
              "postProcessVolumes": [volume], "postProcessingBehaviourCam": camera}
    fields.update(marker_fields)
    fields.update(flags)
    refs = dict(rig, gc=gc, camera=camera, hud=hud, ui=ui, error=error)
    # Every level exports these by one name, so the shared panels' templates call "@LevelController".
    for oid, name in [(gc, "LevelController"), (rig["player"], "Player"), (camera, "MainCamera"), (hud, "Hud")]:
        s.export(oid, name)
    fields.update(inventory.inventory_panel(s, refs))
    fields["ObjectsToOff"] = hud_objects + refs["hud_objects"]
    if n == 2:
        house.house_level(s, refs)
    elif n == 3:
        from scenes import graveyard  # it lays out on this module's level plans
        graveyard.graveyard_level(s, refs, clear)
    elif n == 4:
        from scenes import warehouse  # it lays out on this module's level plans
        warehouse.warehouse_level(s, refs, clear)
    fields["ObjectsToOff"] += hud_feedback(s, refs, crosshair, settings)
    for k, v in fields.items():
        s.field(gc, "gamecontroller", k, v)
    s.outline_texts(hud)
    s.write()


HIT_RED = "#ff3030"


def hud_feedback(s, refs, crosshair, settings):
    """The ammunition counter, the hit marker at the crosshair and the sensitivity slider's label, made once the
    weapons are in the hand. Returns the HUD objects a panel hides."""
    # Magazine / reserve of the gun in hand, under the weapon's picture; blank for the axe and bare hands.
    ammo = s.add("Ammo Counter", refs["hud"], [s.rect(at=(760, 210), size=(260, 50)),
                                               comp("Text", text="", fontSize=34, alignment="MiddleCenter",
                                                    color=WHITE, raycastTarget=False),
                                               comp("AmmoCounter", shooter=refs["shooter"])])
    # Four red ticks around the crosshair flash when a shot lands on something that takes damage.
    hit_marker = s.group("Hit Marker", crosshair, active=False)
    for corner, (x, y) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        tick = s.image("Hit Tick %d" % (corner + 1), hit_marker, at=(18 * x, 18 * y), size=(8, 8), colour=HIT_RED)
        s.field(tick, "Image", "raycastTarget", False)
    s.component(crosshair, comp("HitMarker", marker=hit_marker))
    for gun in refs["weapons"].values():
        for c in s.objects[gun - 1]["components"]:
            if c["type"] in ("Firearm", "RocketLauncher"):
                c.setdefault("fields", {})["onHit"] = [call(crosshair, "HitMarker", "Show")]
    s.label("Sensitivity Label", settings, "LOOK SENSITIVITY", at=(440, -70), size=(400, 40), font_size=26,
            key="settings.look_sensitivity")
    return [ammo]
