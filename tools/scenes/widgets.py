"""Interface pieces shared by the menu and the levels: effects, settings, flags, languages, loading."""

from scenes.base import FLAGS, LANGUAGES, PANEL, call, comp

# Each language's button reads in that language, whatever the current one: a player who cannot read
# the others still finds theirs.
NATIVE_NAMES = {"English": "ENGLISH", "Chinese": "中文", "Japanese": "日本語", "French": "FRANÇAIS",
                "German": "DEUTSCH", "Italian": "ITALIANO", "Portuguese": "PORTUGUÊS"}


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
    scene.label("Settings Title", panel, "SETTINGS", at=(0, 440), font_size=54, key="settings.title")
    presets = [("Low", 0, "low"), ("Medium", 1, "medium"), ("High", 2, "high"),
               ("Lowest", lowest_code, lowest_marker_field)]
    for i, (text, code, field) in enumerate(presets):
        b = scene.button("Preset " + text, panel, text.upper(), [call(owner, owner_type, "SettingsButton", code)],
                         at=(-660 + 440 * i, 300), key="settings." + text.lower())
        fields[field] = scene.marker(text + " Marker", b)
    toggles = [("Bloom", "Bloom", "bloombutton"), ("AA", "Anti-aliasing", "antialisingbutton"),
               ("Vignette", "Vignette", "vignettebutton"), ("AO", "Ambient Occlusion", "AmbientOclusionbutton"),
               ("SSR", "Reflections", "screenSpaceReflectionbutton"),
               ("MotionBlur", "Motion Blur", "motionBlurbutton")]
    for i, (method, text, field) in enumerate(toggles):
        b = scene.button(text + " Toggle", panel, text.upper(), [call(owner, owner_type, method)],
                         at=(-440 + 440 * (i % 3), 160 - 120 * (i // 3)), size=(400, 90),
                         key="settings." + text.lower().replace(" ", "_").replace("-", "_"))
        fields[field] = scene.marker(text + " Marker", b)
    off = scene.button("Sound Off", panel, "SOUND OFF", [call(owner, owner_type, "SoundOff")], at=(-440, -120),
                       key="settings.sound_off")
    on = scene.button("Sound On", panel, "SOUND ON", [call(owner, owner_type, "SoundOn")], at=(-440, -230),
                      key="settings.sound_on")
    fields["SoundOfff"] = scene.marker("Sound Off Marker", off)
    fields["SoundOnn"] = scene.marker("Sound On Marker", on)
    fps60 = scene.button("60 FPS", panel, "60 FPS", [call(owner, owner_type, "fpsHigh")], at=(0, -120),
                         key="settings.fps_60")
    fps30 = scene.button("30 FPS", panel, "30 FPS", [call(owner, owner_type, "fpsLow")], at=(0, -230),
                         key="settings.fps_30")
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
    scene.place(panel, "templates/LanguagePanel.json")
    scene.label("Language Title", panel, "LANGUAGE", at=(0, 440), font_size=54, key="settings.language")
    for i, language in enumerate(LANGUAGES):
        scene.button(language, panel, NATIVE_NAMES[language], [call(panel, "LanguagePanel", "SetLanguage", language)],
                     at=(-440 + 440 * (i % 3), 280 - 120 * (i // 3)))
    scene.shortcut(scene.button("Language Close", panel, "CLOSE", [call(panel, "GameObject", "setActive", False)],
                                at=(0, -380), key="common.close"), "Pause")
    return panel


def loading_screen(scene, parent):
    screen = scene.place(scene.panel("Loading Screen", parent, colour="#000000ff"), "templates/LoadingScreen.json")
    scene.label("Loading Text", screen, "LOADING...", at=(0, 80), font_size=48, key="common.loading")
    bar = scene.slider("Progress Bar", screen, at=(0, -40), size=(900, 36), active=False)
    return screen, bar
