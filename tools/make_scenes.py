#!/usr/bin/env python3
"""Writes the front-end and level scenes under content/scenes/ and the build order.

The menu and the four levels repeat the same panels, buttons and settings widgets, so they are
generated here; the JSON files it writes are what the game loads and what is committed. Run it
again after changing a layout, then `gloam validate`. The output is deterministic.
"""

import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
CLICK = "audio/click.wav"
FLAGS = {"en": "English", "ch": "Chinese", "jb": "Japanese", "Fr": "French", "Ger": "German",
         "Itl": "Italian", "Br": "Portuguese"}
LANGUAGES = ["English", "Chinese", "Japanese", "French", "German", "Italian", "Portuguese"]

PANEL = "#05060acc"
BUTTON = "#2a2d36"
MARKER = "#c8a23c"
WHITE = "#e8e8e8"


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(argument)]
        c["argument"] = {kind: argument}
    return c


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


class Scene:
    """Objects of one scene file, numbered in the order they are added."""

    def __init__(self, name):
        self.name = name
        self.objects = []

    def add(self, name, parent=None, components=(), tag=None, active=True, position=None, rotation=None,
            scale=None):
        oid = len(self.objects) + 1
        o = {"id": oid, "name": name}
        if tag:
            o["tag"] = tag
        if not active:
            o["active"] = False
        if parent is not None:
            o["parent"] = parent
        t = {}
        if position is not None:
            t["position"] = position
        if rotation is not None:
            t["rotation"] = rotation
        if scale is not None:
            t["scale"] = scale
        if t:
            o["transform"] = t
        o["components"] = list(components)
        self.objects.append(o)
        return oid

    def component(self, oid, component):
        self.objects[oid - 1]["components"].append(component)

    def field(self, oid, type_name, name, value):
        for c in self.objects[oid - 1]["components"]:
            if c["type"] == type_name:
                c.setdefault("fields", {})[name] = value
                return
        raise KeyError(type_name)

    # ---- interface pieces

    def canvas(self, name, sort=0, active=True):
        return self.add(name, components=[comp("RectTransform"), comp("Canvas", sortOrder=sort)], active=active)

    def rect(self, at=(0, 0), size=(320, 90), stretch=False):
        if stretch:
            return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
        return comp("RectTransform", anchoredPosition=list(at), sizeDelta=list(size))

    def panel(self, name, parent, active=False, colour=PANEL):
        return self.add(name, parent, [self.rect(stretch=True), comp("Image", color=colour)], active=active)

    def group(self, name, parent, active=True):
        return self.add(name, parent, [self.rect(stretch=True)], active=active)

    def label(self, name, parent, text, at=(0, 0), size=(600, 80), font_size=36, stretch=False):
        return self.add(name, parent, [self.rect(at, size, stretch),
                                       comp("Text", text=text, fontSize=font_size, alignment="MiddleCenter",
                                            color=WHITE)])

    def image(self, name, parent, at=(0, 0), size=(80, 80), colour=MARKER, active=True, **fields):
        return self.add(name, parent, [self.rect(at, size), comp("Image", color=colour, **fields)], active=active)

    def button(self, name, parent, text, calls, at=(0, 0), size=(320, 90), active=True):
        oid = self.add(name, parent, [self.rect(at, size), comp("Image", color=BUTTON), comp("Button", onClick=calls)],
                       active=active)
        self.label(name + " Label", oid, text, stretch=True, font_size=30)
        return oid

    def marker(self, name, button, active=False):
        """A check mark at the right end of a button: shown while its choice is on."""
        return self.image(name, button, at=(130, 0), size=(40, 40), active=active)

    def slider(self, name, parent, at, size=(600, 40), active=True, calls=None):
        oid = self.add(name, parent, [self.rect(at, size), comp("Image", color=BUTTON)], active=active)
        fill = self.add(name + " Fill", oid, [comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1],
                                                   sizeDelta=[0, 0]),
                                              comp("Image", color=MARKER)])
        fields = {"fillRect": fill}
        if calls:
            fields["onValueChanged"] = calls
        self.component(oid, comp("Slider", **fields))
        return oid

    def write(self):
        path = os.path.join(CONTENT, "scenes", self.name + ".json")
        lines = ['{ "format": 1,', '  "objects": [']
        for i, o in enumerate(self.objects):
            head = {k: v for k, v in o.items() if k != "components"}
            text = "    " + dumps(head)[:-1]
            comps = o["components"]
            if comps:
                text += ',\n      "components": [\n' + ",\n".join("        " + dumps(c) for c in comps) + " ]"
            text += " }" + ("," if i + 1 < len(self.objects) else "")
            lines.append(text)
        lines.append("  ] }")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


# ------------------------------------------------------------------------------------------ pieces

def effects_volume(scene):
    profile = {"bloom": {"enabled": False, "intensity": 2.0, "threshold": 0.9},
               "vignette": {"enabled": False, "intensity": 0.45},
               "grain": {"enabled": True, "intensity": 0.25},
               "colorGrading": {"enabled": False, "saturation": -25, "contrast": 15, "postExposure": -0.3}}
    return scene.add("Post Process Volume", components=[comp("PostProcessVolume", isGlobal=True, profile=profile)])


def settings_widgets(scene, panel, owner, owner_type, lowest_code, lowest_marker_field):
    """Presets, toggles, sound and frame rate: the same widgets in the menu and in the level.

    Returns the fields that point the owner at its markers."""
    fields = {}
    scene.label("Settings Title", panel, "SETTINGS", at=(0, 440), font_size=54)
    presets = [("Low", 0, "low"), ("Medium", 1, "medium"), ("High", 2, "high"),
               ("Lowest", lowest_code, lowest_marker_field)]
    for i, (text, code, field) in enumerate(presets):
        b = scene.button("Preset " + text, panel, text.upper(), [call(owner, owner_type, "SettingsButton", code)],
                         at=(-660 + 440 * i, 300))
        fields[field] = scene.marker(text + " Marker", b)
    toggles = [("Bloom", "Bloom", "bloombutton"), ("AA", "Anti-aliasing", "antialisingbutton"),
               ("Vignette", "Vignette", "vignettebutton"), ("AO", "Ambient Occlusion", "AmbientOclusionbutton"),
               ("SSR", "Reflections", "screenSpaceReflectionbutton"),
               ("MotionBlur", "Motion Blur", "motionBlurbutton")]
    for i, (method, text, field) in enumerate(toggles):
        b = scene.button(text + " Toggle", panel, text.upper(), [call(owner, owner_type, method)],
                         at=(-440 + 440 * (i % 3), 160 - 120 * (i // 3)), size=(400, 90))
        fields[field] = scene.marker(text + " Marker", b)
    off = scene.button("Sound Off", panel, "SOUND OFF", [call(owner, owner_type, "SoundOff")], at=(-440, -120))
    on = scene.button("Sound On", panel, "SOUND ON", [call(owner, owner_type, "SoundOn")], at=(-440, -230))
    fields["SoundOfff"] = scene.marker("Sound Off Marker", off)
    fields["SoundOnn"] = scene.marker("Sound On Marker", on)
    fps60 = scene.button("60 FPS", panel, "60 FPS", [call(owner, owner_type, "fpsHigh")], at=(0, -120))
    fps30 = scene.button("30 FPS", panel, "30 FPS", [call(owner, owner_type, "fpsLow")], at=(0, -230))
    fields["highFps"] = scene.marker("60 FPS Marker", fps60)
    fields["LowFps"] = scene.marker("30 FPS Marker", fps30)
    return fields


def flag_fields(scene, parent, at):
    fields = {"FlagImage": scene.image("Flag", parent, at=at, size=(96, 64), colour="#ffffff")}
    for field in FLAGS:
        fields[field] = "ui/flags/%s.png" % field
    return fields


def language_panel(scene, parent, name):
    panel = scene.add(name, parent, [scene.rect(stretch=True), comp("Image", color=PANEL), comp("LanguagePanel")],
                      active=False)
    scene.label("Language Title", panel, "LANGUAGE", at=(0, 440), font_size=54)
    for i, language in enumerate(LANGUAGES):
        scene.button(language, panel, language.upper(), [call(panel, "LanguagePanel", "SetLanguage", language)],
                     at=(-440 + 440 * (i % 3), 280 - 120 * (i // 3)))
    scene.button("Language Close", panel, "CLOSE", [call(panel, "GameObject", "setActive", False)], at=(0, -380))
    return panel


def loading_screen(scene, parent):
    screen = scene.panel("Loading Screen", parent, colour="#000000ff")
    scene.label("Loading Text", screen, "LOADING...", at=(0, 80), font_size=48)
    bar = scene.slider("Progress Bar", screen, at=(0, -40), size=(900, 36), active=False)
    return screen, bar


# ------------------------------------------------------------------------------------------ menu

def main_menu():
    s = Scene("MainMenu")
    camera = s.add("Main Camera", tag="MainCamera", position=[0, 2, -8], rotation=[8, 0, 0],
                   components=[comp("Camera", farClipPlane=200), comp("PostProcessLayer")])
    volume = effects_volume(s)
    menu = s.add("Main Menu", components=[comp("MainMenuScript"), comp("LevelController"),
                                          comp("AudioSource", clip=CLICK)])

    ui = s.canvas("Menu Canvas")
    content = s.group("All Game Objects", ui)
    s.label("Title", content, "GLOAM", at=(0, 360), size=(1200, 200), font_size=120)
    select = s.panel("Level Select", ui)
    settings = s.panel("Settings Panel", ui)
    languages = language_panel(s, ui, "Language Panel")
    s.button("Play", content, "PLAY", [call(select, "GameObject", "setActive", True)], at=(0, 120))
    s.button("Settings", content, "SETTINGS", [call(settings, "GameObject", "setActive", True)], at=(0, 0))
    s.button("Language", content, "LANGUAGE", [call(languages, "GameObject", "setActive", True)], at=(0, -120))
    s.button("More Games", content, "MORE GAMES", [call(menu, "MainMenuScript", "MoreGamesButton")], at=(-400, -300))
    s.button("Facebook", content, "FOLLOW US",
             [call(menu, "MainMenuScript", "facebookButton", "https://www.facebook.com/gloamgame")], at=(0, -300))
    s.button("Exit", content, "EXIT", [call(menu, "MainMenuScript", "Exit")], at=(400, -300))

    # The level select: the player sees levels 1 to 4, whose store keys are their build indices.
    s.label("Level Select Title", select, "SELECT LEVEL", at=(0, 400), font_size=54)
    details, locks = [], []
    for n in range(1, 5):
        b = s.button("Level %d" % n, select, "LEVEL %d" % n, [call(menu, "LevelController", "LoadLevel", n + 1)],
                     at=(-660 + 440 * (n - 1), 120), size=(360, 240))
        lock = s.image("Level %d Lock" % n, b, at=(0, 0), size=(120, 120), colour="#101010ee")
        details.append({"levelIndex": str(n + 1), "imgLock": lock})
        locks.append(lock)
    s.button("Tutorial", select, "TUTORIAL", [call(menu, "MainMenuScript", "LevelButton", 1)], at=(0, -160))
    s.button("Level Select Back", select, "BACK", [call(select, "GameObject", "setActive", False)], at=(0, -380))

    marker_fields = settings_widgets(s, settings, menu, "MainMenuScript", 3, "patato")
    flags = flag_fields(s, settings, at=(440, -120))
    s.button("Settings Language", settings, "LANGUAGE", [call(languages, "GameObject", "setActive", True)],
             at=(440, -230))
    s.button("Settings Close", settings, "CLOSE", [call(settings, "GameObject", "setActive", False)], at=(0, -380))

    # The first-run chooser closes itself and brings the menu up through its buttons' bindings.
    chooser = s.panel("Quality Panel", ui)
    s.label("Quality Title", chooser, "CHOOSE YOUR GRAPHICS", at=(0, 300), font_size=54)
    for i, (text, code) in enumerate([("Low", 0), ("Medium", 1), ("High", 2), ("Lowest", 4)]):
        s.button("First " + text, chooser, text.upper(),
                 [call(menu, "MainMenuScript", "FirstTimeQualityButtons", code),
                  call(chooser, "GameObject", "setActive", False),
                  call(content, "GameObject", "setActive", True)],
                 at=(-660 + 440 * i, 0))
    screen, bar = loading_screen(s, ui)

    fields = {"LevelName": "MenuBackdrop", "LevelLocks": locks, "LoadingScreen": screen, "ProgressBar": bar,
              "postProcessVolumes": [volume], "postProcessingBehaviourCam": camera, "AllGameObjects": content,
              "QualityPanel": chooser, "moreGamesUrl": "https://play.google.com/store/apps/developer?id=Gloam"}
    fields.update(marker_fields)
    fields.update(flags)
    for k, v in fields.items():
        s.field(menu, "MainMenuScript", k, v)
    s.field(menu, "LevelController", "levelDetail", details)
    s.field(menu, "LevelController", "mainMenuScript", menu)
    s.field(menu, "LevelController", "ButtonClickSound", menu)
    s.write()


def menu_backdrop():
    s = Scene("MenuBackdrop")
    s.add("Moon", rotation=[35, -30, 0],
          components=[comp("Light", type="Directional", color="#8a9bc4", intensity=0.25)])
    s.add("Ground", position=[0, -0.5, 0], components=[comp("BoxCollider", size=[60, 1, 60])])
    house = s.add("House", position=[0, 0, 14])
    for name, pos, size in [("House Front", [0, 3, -4], [10, 6, 0.3]), ("House Back", [0, 3, 4], [10, 6, 0.3]),
                            ("House Left", [-5, 3, 0], [0.3, 6, 8]), ("House Right", [5, 3, 0], [0.3, 6, 8])]:
        s.add(name, house, position=pos, components=[comp("BoxCollider", size=size)])
    s.add("Porch Lamp", house, position=[1.2, 2.4, -4.6],
          components=[comp("Light", type="Point", color="#ffb45a", intensity=1.4, range=6)])
    s.add("Fog", components=[comp("RenderSettings", fog=True, fogColor="#0b0d12", fogDensity=0.06,
                                  ambientLight="#10131a")])
    s.write()


def tutorial():
    # A placeholder until the timed level with its own controller exists.
    s = Scene("Tutorial")
    s.add("Main Camera", tag="MainCamera", position=[0, 1.6, -6], components=[comp("Camera")])
    s.add("Floor", position=[0, -0.5, 0], components=[comp("BoxCollider", size=[20, 1, 20])])
    s.add("Lamp", position=[0, 4, 0], components=[comp("Light", type="Point", color="#ffd9a0", range=12)])
    s.write()


# ------------------------------------------------------------------------------------------ levels

LEVELS = {
    2: {"title": "THE HOUSE", "start": [0, 1, -12], "clear": [0, 1, 14], "isLevel3": False,
        "walls": [("Hall Wall Left", [-6, 2, 0], [0.4, 4, 30]), ("Hall Wall Right", [6, 2, 0], [0.4, 4, 30])]},
    3: {"title": "THE GRAVEYARD", "start": [-10, 1, -10], "clear": [12, 1, 12], "isLevel3": True,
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
    camera = s.add("Main Camera", tag="MainCamera", position=[0, 6, -20], rotation=[20, 0, 0],
                   components=[comp("Camera", farClipPlane=1000), comp("PostProcessLayer")])
    volume = effects_volume(s)
    probe = s.add("Reflection Probe", position=[0, 2, 0], components=[comp("ReflectionProbe")])
    s.add("Level Settings", components=[comp("RenderSettings", fog=True, fogColor="#07080c", fogDensity=0.045,
                                             ambientLight="#0c0e14")])
    player = s.add("Player", tag="Player", position=plan["start"],
                   components=[comp("CharacterController"),
                               comp("PlayerCharacter", onDead=[call(gc, "gamecontroller", "GameOverOnDeath")]),
                               comp("SimpleWalker", cameraTarget=camera)])
    # The capsule drawn at the controller's size (radius 0.4, height 1.8).
    s.add("Player Body", player, scale=[0.8, 0.9, 0.8],
          components=[comp("MeshRenderer", mesh="Capsule", material={"color": "#5a6270"})])
    fps = s.add("FPS Camera", player, position=[0, 0.7, 0], components=[comp("Camera", farClipPlane=1000, depth=1)])
    s.add("Flashlight", fps, components=[comp("Light", type="Spot", color="#fff2d8", intensity=2, range=18,
                                              spotAngle=45)])

    aim = s.canvas("Aim Canvas", sort=1, active=False)
    s.image("Crosshair", aim, size=(12, 12), colour=WHITE)

    hud = s.canvas("HUD Canvas", active=False)
    pause_button = s.button("Pause Button", hud, "II", [call(gc, "gamecontroller", "pause")], at=(880, 460),
                            size=(100, 100))
    controls = {
        "Joystick": s.image("Joystick", hud, at=(-700, -320), size=(260, 260), colour="#ffffff33"),
        "Fire Button": s.image("Fire Button", hud, at=(760, -320), size=(180, 180), colour="#c0303066"),
        "Weapon Button": s.button("Weapon Button", hud, "WEAPON", [call(gc, "gamecontroller", "ChangeWeapon")],
                                  at=(760, -100), size=(160, 90)),
        "Interact Button": s.button("Interact Button", hud, "USE", [call(gc, "gamecontroller", "Interact")],
                                    at=(540, -320), size=(160, 90)),
        "Door Button": s.button("Door Button", hud, "DOOR", [call(gc, "gamecontroller", "OpenDoor")],
                                at=(540, -200), size=(160, 90)),
        "Camera Button": s.button("Camera Button", hud, "VIEW", [call(gc, "gamecontroller", "camChange")],
                                  at=(760, 120), size=(160, 90)),
    }
    health = s.image("Health Bar", hud, at=(-640, 460), size=(500, 30), colour="#8a1a1a", type="Filled",
                     fillMethod="Horizontal")
    timer = s.label("Timer", hud, "time 00:00", at=(0, 470), size=(400, 60), font_size=34)
    s.label("Level Title", hud, plan["title"], at=(0, 400), size=(800, 60), font_size=28)

    ui = s.canvas("Panels Canvas", sort=10)
    pause = s.panel("Pause Menu", ui)
    settings = s.panel("Settings Panel", ui)
    languages = language_panel(s, ui, "Language Panel")
    layout = s.panel("Controls Panel", ui, colour="#00000055")
    game_over = s.panel("Game Over Panel", ui)
    clear = s.panel("Level Clear Panel", ui)
    no_video = s.panel("No Video Panel", ui)

    s.label("Pause Title", pause, "PAUSED", at=(0, 400), font_size=64)
    for i, (name, text) in enumerate([("Resume", "RESUME"), ("Restart", "RESTART"), ("Main Menu", "MAIN MENU"),
                                      ("Settings", "SETTINGS"), ("Controls", "CONTROLS")]):
        s.button("Pause " + name, pause, text, [call(gc, "gamecontroller", "PauseMenuButton", i)],
                 at=(0, 240 - 120 * i))

    marker_fields = settings_widgets(s, settings, gc, "gamecontroller", 4, "PotatoMobile")
    slider = s.slider("Sensitivity Slider", settings, at=(440, -120), size=(400, 40),
                      calls=[call(gc, "gamecontroller", "SliderButton")])
    s.button("Post Processing", settings, "EFFECTS", [call(gc, "gamecontroller", "PostProcesson")], at=(440, -230))
    flags = flag_fields(s, settings, at=(-800, -380))
    s.button("Settings Language", settings, "LANGUAGE", [call(languages, "GameObject", "setActive", True)],
             at=(-440, -380))
    s.button("Settings Close", settings, "CLOSE", [call(settings, "GameObject", "setActive", False),
                                                   call(pause, "GameObject", "setActive", True)], at=(0, -380))

    s.label("Controls Title", layout, "DRAG THE CONTROLS", at=(0, 300), font_size=44)
    s.button("Controls Reset", layout, "RESET", [call(gc, "gamecontroller", "ControllsButton", 0)], at=(-200, 180))
    s.button("Controls Done", layout, "DONE", [call(gc, "gamecontroller", "ControllsButton", 1)], at=(200, 180))

    s.label("Game Over Title", game_over, "YOU DIED", at=(0, 300), font_size=72)
    s.button("Retry", game_over, "RETRY", [call(gc, "gamecontroller", "GameOverbutton", 1)], at=(0, 60))
    s.button("Game Over Main Menu", game_over, "MAIN MENU", [call(gc, "gamecontroller", "GameOverbutton", 2)],
             at=(0, -60))

    s.label("Level Clear Title", clear, "LEVEL CLEARED", at=(0, 300), font_size=72)
    for i, (name, text) in enumerate([("Next Level", "NEXT LEVEL"), ("Replay", "REPLAY"),
                                      ("Level Clear Main Menu", "MAIN MENU")]):
        s.button(name, clear, text, [call(gc, "gamecontroller", "LevelClearButton", i)], at=(0, 100 - 120 * i))

    s.label("No Video Text", no_video, "NO VIDEO AVAILABLE", at=(0, 100), font_size=44)
    s.button("No Video Close", no_video, "OK", [call(no_video, "GameObject", "setActive", False)], at=(0, -60))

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
    for k, v in fields.items():
        s.field(gc, "gamecontroller", k, v)
    s.write()


def level_content(n):
    plan = LEVELS[n]
    s = Scene("Level%dContent" % n)
    link = s.add("Level Link", components=[comp("LevelLink")])
    # Boxes are scaled to size so the drawn unit cube and the unit collider match.
    s.add("Floor", position=[0, -0.5, 0], scale=[40, 1, 40], components=solid(FLOOR))
    for name, pos, size in plan["walls"] + BOUNDARY:
        s.add(name, position=pos, scale=size, components=solid(WALL))
    s.add("Clear Zone", position=plan["clear"],
          components=[comp("BoxCollider", isTrigger=True, size=[3, 3, 3]),
                      comp("LevelClearZone", onPlayerEnter=[call(link, "LevelLink", "LevelClear")])])
    s.add("Content Settings", components=[comp("RenderSettings", fog=True, fogColor="#07080c", fogDensity=0.045,
                                               ambientLight="#0c0e14")])
    s.add("Moon", rotation=[50, 20, 0], components=[comp("Light", type="Directional", color="#6f7fa8",
                                                         intensity=0.15)])
    glow = s.add("Glow Lamp", position=[2, 3, 0], components=[comp("Light", color="#ff6a2a", intensity=0.8, range=8)])
    s.add("Entry Lamp", position=[plan["start"][0], 3, plan["start"][2] + 3],
          components=[comp("Light", type="Point", color="#c8d0ff", intensity=0.6, range=7)])
    probe = s.add("Exit Probe", position=plan["clear"], components=[comp("ReflectionProbe", resolution=64),
                                                                     comp("ReflectionUpdate")])
    s.add("Glow Reflection", glow, components=[comp("Reflection", ReflectionProbe=probe)])
    # Costly decoration the low presets leave out.
    s.add("Hanging Fog Cards", position=[0, 2, 4], components=[comp("Low")])
    s.add("Debris", position=[-3, 0, 6], components=[comp("Potato")])
    s.write()


def build_order():
    scenes = ["scenes/MainMenu.json", "scenes/Tutorial.json"] + ["scenes/Level%d.json" % n for n in sorted(LEVELS)]
    with open(os.path.join(CONTENT, "build.json"), "w", encoding="utf-8") as f:
        f.write('{ "scenes": [' + ",\n              ".join('"%s"' % p for p in scenes) + "] }\n")


def main():
    main_menu()
    menu_backdrop()
    tutorial()
    for n in sorted(LEVELS):
        level(n)
        level_content(n)
    build_order()


if __name__ == "__main__":
    main()
