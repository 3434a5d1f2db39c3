"""The main menu, its backdrop and the tutorial."""

from scenes.base import CLICK, LOCKED, Scene, call, comp
from scenes.widgets import effects_volume, flag_fields, language_panel, loading_screen, settings_widgets


def locked_cover(scene, name, button):
    """Covers a level button while its level is locked: the cover takes the player's taps (a
    refusing knock instead of the level) and shows a padlock; hiding it frees the button."""
    cover = scene.add(name, button, [scene.rect(stretch=True), comp("Image", color="#000000b4"),
                                     comp("AudioSource", clip=LOCKED)])
    scene.component(cover, comp("Button", onClick=[call(cover, "AudioSource", "Play")]))
    scene.image(name + " Padlock", cover, at=(0, 62), size=(96, 96), colour="#ffffff", sprite="ui/padlock.png",
                preserveAspect=True, raycastTarget=False)
    return cover


def main_menu():
    s = Scene("MainMenu")
    camera = s.add("Main Camera", tag="MainCamera", position=[0, 2, -8], rotation=[8, 0, 0],
                   components=[comp("Camera", farClipPlane=200), comp("PostProcessLayer")])
    volume = effects_volume(s)
    menu = s.add("Main Menu", components=[comp("MainMenuScript"), comp("LevelController"),
                                          comp("AudioSource", clip=CLICK)])
    # Exported, so the settings panel shared with the levels can name the controller of any scene placing it.
    s.export(menu, "MenuController")

    ui = s.canvas("Menu Canvas")
    content = s.group("All Game Objects", ui)
    s.label("Title", content, "GLOAM", at=(0, 360), size=(1200, 200), font_size=120)
    select = s.panel("Level Select", ui)
    settings = s.place(s.panel("Settings Panel", ui), "templates/SettingsPanel.json")
    languages = language_panel(s, ui, "Language Panel")
    s.button("Play", content, "PLAY", [call(select, "GameObject", "setActive", True)], at=(0, 120), key="menu.play")
    s.button("Settings", content, "SETTINGS", [call(settings, "GameObject", "setActive", True)], at=(0, 0),
             key="settings.title")
    s.button("Language", content, "LANGUAGE · 语言", [call(languages, "GameObject", "setActive", True)],
             at=(0, -120), key="menu.language")
    s.button("More Games", content, "MORE GAMES", [call(menu, "MainMenuScript", "MoreGamesButton")], at=(-400, -300),
             key="menu.more_games")
    s.button("Facebook", content, "FOLLOW US",
             [call(menu, "MainMenuScript", "facebookButton", "https://www.facebook.com/gloamgame")], at=(0, -300),
             key="menu.follow_us")
    s.button("Exit", content, "EXIT", [call(menu, "MainMenuScript", "Exit")], at=(400, -300), key="menu.exit")

    # The level select: the player sees levels 1 to 4, whose store keys are their build indices.
    s.label("Level Select Title", select, "SELECT LEVEL", at=(0, 400), font_size=54, key="menu.select_level")
    details, locks = [], []
    for n in range(1, 5):
        b = s.button("Level %d" % n, select, "LEVEL %d" % n, [call(menu, "LevelController", "LoadLevel", n + 1)],
                     at=(-660 + 440 * (n - 1), 120), size=(360, 240), key="menu.level_%d" % n)
        lock = locked_cover(s, "Level %d Lock" % n, b)
        details.append({"levelIndex": str(n + 1), "imgLock": lock})
        locks.append(lock)
    s.button("Tutorial", select, "TUTORIAL", [call(menu, "MainMenuScript", "LevelButton", 1)], at=(0, -160),
             key="menu.tutorial")
    s.shortcut(s.button("Level Select Back", select, "BACK", [call(select, "GameObject", "setActive", False)],
                        at=(0, -380), key="common.back"), "Pause")

    marker_fields = settings_widgets(s, settings, menu, "MainMenuScript", 3, "patato")
    flags = flag_fields(s, settings, at=(440, -120))
    s.button("Settings Language", settings, "LANGUAGE", [call(languages, "GameObject", "setActive", True)],
             at=(440, -230), key="settings.language")
    s.shortcut(s.button("Settings Close", settings, "CLOSE", [call(settings, "GameObject", "setActive", False)],
                        at=(0, -380), key="common.close"), "Pause")

    # The first-run chooser closes itself and brings the menu up through its buttons' bindings.
    chooser = s.panel("Quality Panel", ui)
    s.label("Quality Title", chooser, "CHOOSE YOUR GRAPHICS", at=(0, 300), font_size=54,
            key="menu.quality_title")
    for i, (text, code) in enumerate([("Low", 0), ("Medium", 1), ("High", 2), ("Lowest", 4)]):
        s.button("First " + text, chooser, text.upper(),
                 [call(menu, "MainMenuScript", "FirstTimeQualityButtons", code),
                  call(chooser, "GameObject", "setActive", False),
                  call(content, "GameObject", "setActive", True)],
                 at=(-660 + 440 * i, 0), key="settings." + text.lower())
    screen, bar = loading_screen(s, ui)
    # A level that cannot be loaded says so over the loading screen and offers the way back.
    failure = s.panel("Load Error Panel", screen, colour="#000000ff")
    s.label("Load Error Title", failure, "LOADING FAILED", at=(0, 160), size=(1200, 90), font_size=60,
            key="menu.load_error_title")
    failure_text = s.label("Load Error Text", failure, "", at=(0, 20), size=(1500, 120), font_size=30)
    s.shortcut(s.button("Load Error Menu", failure, "MENU", [call(failure, "GameObject", "setActive", False),
                                                            call(screen, "GameObject", "setActive", False)],
                        at=(0, -160), key="common.menu"), "Pause")

    fields = {"LevelName": "MenuBackdrop", "LevelLocks": locks, "LoadingScreen": screen, "ProgressBar": bar,
              "postProcessVolumes": [volume], "postProcessingBehaviourCam": camera, "AllGameObjects": content,
              "QualityPanel": chooser, "LoadErrorPanel": failure, "LoadErrorText": failure_text,
              "moreGamesUrl": "https://play.google.com/store/apps/developer?id=Gloam"}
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
