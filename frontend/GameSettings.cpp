/*
 * Turns button presses into stored preferences and into visible state. The set* methods write the
 * store and then call the matching show* method, which changes the engine, the button marker and,
 * for the first three effects, the flag that the next press flips. The restoreStored* methods read
 * the store and go straight to the show* side, so starting a screen writes nothing back.
 * lookUpEffects has to run before bloom, vignette or colour grading can reach a volume, because
 * those walk effects_ and not postProcessVolumes.
 */
#include "frontend/GameSettings.h"

#include "platform/app/Application.h"
#include "platform/core/Registration.h"
#include "platform/packages/localization/Localization.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/StoredPreferences.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(GameSettings, Component) {
    t.field("postProcessVolumes", &GameSettings::postProcessVolumes);
    t.field("postProcessingBehaviourCam", &GameSettings::postProcessingBehaviourCam);
    t.field("bloombutton", &GameSettings::bloombutton);
    t.field("antialisingbutton", &GameSettings::antialisingbutton);
    t.field("screenSpaceReflectionbutton", &GameSettings::screenSpaceReflectionbutton);
    t.field("AmbientOclusionbutton", &GameSettings::AmbientOclusionbutton);
    t.field("motionBlurbutton", &GameSettings::motionBlurbutton);
    t.field("vignettebutton", &GameSettings::vignettebutton);
    t.field("low", &GameSettings::low);
    t.field("medium", &GameSettings::medium);
    t.field("high", &GameSettings::high);
    t.field("SoundOfff", &GameSettings::SoundOfff);
    t.field("SoundOnn", &GameSettings::SoundOnn);
    t.field("highFps", &GameSettings::highFps);
    t.field("LowFps", &GameSettings::LowFps);
    t.field("FlagImage", &GameSettings::FlagImage);
    t.field("en", &GameSettings::en);
    t.field("ch", &GameSettings::ch);
    t.field("jb", &GameSettings::jb);
    t.field("Fr", &GameSettings::Fr);
    t.field("Ger", &GameSettings::Ger);
    t.field("Itl", &GameSettings::Itl);
    t.field("Br", &GameSettings::Br);
    t.method("SettingsButton", &GameSettings::SettingsButton);
    t.method("Bloom", &GameSettings::Bloom);
    t.method("AA", &GameSettings::AA);
    t.method("Vignette", &GameSettings::Vignette);
    t.method("AO", &GameSettings::AO);
    t.method("SSR", &GameSettings::SSR);
    t.method("MotionBlur", &GameSettings::MotionBlur);
    t.method("SoundOff", &GameSettings::SoundOff);
    t.method("SoundOn", &GameSettings::SoundOn);
    t.method("fpsHigh", &GameSettings::fpsHigh);
    t.method("fpsLow", &GameSettings::fpsLow);
}

namespace {
StoredPreferences& store() { return StoredPreferences::shared(); }
}  // namespace

// An empty reference is skipped, so a screen that lacks one of the buttons or markers can leave
// its field unset.
void GameSettings::setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.get()) g->setActive(active);
}

// ---------------------------------------------------------------- presets

void GameSettings::SettingsButton(int code) {
    // The click comes before the code is checked, so a code that matches no preset still clicks.
    buttonClick();
    int preset = NoPreset;
    int quality = 0;
    switch (code) {
        case 0: preset = LowPreset, quality = 0; break;
        case 1: preset = MediumPreset, quality = 1; break;
        case 2: preset = HighPreset, quality = 2; break;
        default:
            // The lowest preset's code comes from rules_ and so cannot be a case label. With the
            // menu's rules {3, 2, 0}, code 3 stores preset 4 and picks engine level 2; another
            // unmatched code returns before anything is shown or stored.
            if (code != rules_.lowestCode) return;
            preset = LowestPreset, quality = rules_.lowestButtonQuality;
    }
    showPresetMarker(preset);
    setQualityLevel(quality);
    // The preset is stored, not the button code: code 2 is saved as 3 (HighPreset), the numbering
    // restoreStoredPreset expects.
    store().setInt("QualitySettings", preset);
    // Medium and high turn on bloom and antialiasing, and high alone adds the vignette. These
    // calls overwrite whatever the player had toggled before.
    const bool rich = preset == MediumPreset || preset == HighPreset;
    setBloom(rich);
    setAntialiasing(rich);
    setVignette(preset == HighPreset);
    // The hook runs last, so an override finds the preset, engine level and effects already in
    // place.
    presetChosen(preset);
}

int GameSettings::restoreStoredPreset() {
    const int preset = store().getInt("QualitySettings");
    // Indexed by preset, so entry 0 only fills the NoPreset slot: a stored 3 gives level 2, and a
    // stored 4 gives the level from rules_.
    const int quality[] = {0, 0, 1, 2, rules_.lowestStoredQuality};
    // This check keeps the index inside the table. A value outside 1 to 4, NoPreset included, is
    // returned as it is and leaves the markers and engine level alone.
    if (preset < LowPreset || preset > LowestPreset) return preset;
    showPresetMarker(preset);
    setQualityLevel(quality[preset]);
    return preset;
}

// Sets all four markers on each call, so the previous one goes dark without being remembered;
// NoPreset hides them all.
void GameSettings::showPresetMarker(int preset) {
    setActive(low, preset == LowPreset);
    setActive(medium, preset == MediumPreset);
    setActive(high, preset == HighPreset);
    if (GameObject* lowest = lowestMarker()) lowest->setActive(preset == LowestPreset);
}

void GameSettings::setQualityLevel(int level) { world().service<QualitySettings>().setQualityLevel(level); }

// ---------------------------------------------------------------- effects

void GameSettings::lookUpEffects() {
    // Clearing first lets the method run again without listing a volume twice. Empty references
    // are dropped here.
    effects_.clear();
    for (const Ref<PostProcessVolume>& v : postProcessVolumes)
        if (v) effects_.push_back(v);
}

void GameSettings::restoreStoredEffects() {
    showBloom(store().getInt("Bloom") != 0);
    showAntialiasing(store().getInt("AA") != 0);
    showVignette(store().getInt("vignette") != 0);
}

void GameSettings::showBloom(bool on) {
    // The flag follows what is shown, whether it came from a press, a preset or the store, so the
    // next press flips from the right state.
    bloom_ = on;
    for (const Ref<PostProcessVolume>& v : effects_)
        if (v) v->profile.bloom.enabled = on;
    setActive(bloombutton, on);
}

void GameSettings::showAntialiasing(bool on) {
    antialising_ = on;
    // Antialiasing belongs to the camera's layer, not to the volumes, so this works without
    // lookUpEffects. With no layer set, the flag and the button still change.
    if (PostProcessLayer* layer = postProcessingBehaviourCam.get())
        layer->antialiasingMode = on ? AntialiasingMode::FastApproximate : AntialiasingMode::None;
    setActive(antialisingbutton, on);
}

void GameSettings::showVignette(bool on) {
    vignette_ = on;
    for (const Ref<PostProcessVolume>& v : effects_)
        if (v) v->profile.vignette.enabled = on;
    setActive(vignettebutton, on);
}

// Keeps no flag, writes no preference and has no button marker, so a caller that wants the state
// remembered must do that itself.
void GameSettings::showColorGrading(bool on) {
    for (const Ref<PostProcessVolume>& v : effects_)
        if (v) v->profile.colorGrading.enabled = on;
}

void GameSettings::setBloom(bool on) {
    // Stored as 1 or 0; restoreStoredEffects takes anything but 0 as on.
    store().setInt("Bloom", on ? 1 : 0);
    showBloom(on);
}

void GameSettings::setAntialiasing(bool on) {
    store().setInt("AA", on ? 1 : 0);
    showAntialiasing(on);
}

void GameSettings::setVignette(bool on) {
    store().setInt("vignette", on ? 1 : 0);
    showVignette(on);
}

void GameSettings::Bloom() {
    buttonClick();
    // Flips the flag held in memory and does not read the store again, so restoreStoredEffects
    // should have run before the first press.
    setBloom(!bloom_);
}

void GameSettings::AA() {
    buttonClick();
    setAntialiasing(!antialising_);
}

void GameSettings::Vignette() {
    buttonClick();
    setVignette(!vignette_);
}

// These three only remember the choice and show it: nothing in the game reads them.
void GameSettings::AO() {
    buttonClick();
    // Flag, store and marker change together here, with no set* and show* pair as for bloom.
    AmbientOclusion_ = !AmbientOclusion_;
    store().setInt("AO", AmbientOclusion_ ? 1 : 0);
    setActive(AmbientOclusionbutton, AmbientOclusion_);
}

void GameSettings::SSR() {
    buttonClick();
    screenSpaceReflection_ = !screenSpaceReflection_;
    store().setInt("SSR", screenSpaceReflection_ ? 1 : 0);
    setActive(screenSpaceReflectionbutton, screenSpaceReflection_);
}

void GameSettings::MotionBlur() {
    buttonClick();
    motionBlur_ = !motionBlur_;
    store().setInt("MB", motionBlur_ ? 1 : 0);
    setActive(motionBlurbutton, motionBlur_);
}

// ---------------------------------------------------------------- sound and frame rate

void GameSettings::restoreStoredSound() { showSoundOff(store().getInt("sound") == 1); }

void GameSettings::showSoundOff(bool off) {
    world().service<Application>().setAudioPaused(off);
    // Hides one marker before showing the other, so the two are not both up in between. SoundOfff
    // is the one visible while audio is paused.
    setActive(off ? SoundOnn : SoundOfff, false);
    setActive(off ? SoundOfff : SoundOnn, true);
}

void GameSettings::SoundOff() {
    buttonClick();
    // The stored value is inverted: 1 means silent and 0 means audible, matching the test in
    // restoreStoredSound.
    store().setInt("sound", 1);
    showSoundOff(true);
}

void GameSettings::SoundOn() {
    buttonClick();
    store().setInt("sound", 0);
    showSoundOff(false);
}

// Anything but 60 means 30, so a value written from outside still gives a valid rate.
void GameSettings::restoreStoredFrameRate() { showFrameRate(store().getInt("FPS") == 60 ? 60 : 30); }

// The markers know just two states: anything but 60 lights LowFps, while the engine gets the
// number as passed.
void GameSettings::showFrameRate(int framesPerSecond) {
    setActive(highFps, framesPerSecond == 60);
    setActive(LowFps, framesPerSecond != 60);
    world().service<Application>().setTargetFrameRate(framesPerSecond);
}

void GameSettings::fpsHigh() {
    buttonClick();
    store().setInt("FPS", 60);
    showFrameRate(60);
}

void GameSettings::fpsLow() {
    buttonClick();
    store().setInt("FPS", 30);
    showFrameRate(30);
}

// ---------------------------------------------------------------- language flag

void GameSettings::LangCheck() {
    const std::string language = world().service<Localization>().languageName();
    // Pairs a language name with a pointer to the member holding its flag, so adding a language
    // takes a new AssetRef member, its registration and one row here.
    const struct {
        const char* name;
        const AssetRef GameSettings::*flag;
    } flags[] = {{"English", &GameSettings::en}, {"Chinese", &GameSettings::ch},   {"Japanese", &GameSettings::jb},
                 {"French", &GameSettings::Fr},  {"German", &GameSettings::Ger},   {"Italian", &GameSettings::Itl},
                 {"Portuguese", &GameSettings::Br}};
    Image* image = FlagImage.get();
    if (!image) return;
    // A language with no row leaves the sprite as it was.
    for (const auto& f : flags)
        if (language == f.name) image->sprite = this->*f.flag;
}

void GameSettings::followLanguage() {
    // Registers for later changes and draws nothing now, so the caller runs LangCheck itself for
    // the current language.
    world().service<Localization>().addListener(this, [this](Language) { LangCheck(); });
}

}  // namespace gloam
