#pragma once
// The graphics, sound and frame-rate settings that the main menu and a level both offer: four
// presets, six effect toggles, sound on/off, 30 or 60 frames per second and the language flag.
// Every choice is stored at once and applied again when a screen starts. The menu and the level
// each derive from this class; where they differ (preset codes and engine levels, the click
// sound, the level's extra preset steps) the difference is a rule or a hook.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Image.h"

namespace gloam {

class GameSettings : public platform::Component {
public:
    // Preset values as stored under "QualitySettings".
    enum Preset { NoPreset = 0, LowPreset = 1, MediumPreset = 2, HighPreset = 3, LowestPreset = 4 };

    struct Rules {
        int lowestCode;           // SettingsButton code of the lowest preset
        int lowestButtonQuality;  // engine quality level that button picks
        int lowestStoredQuality;  // engine quality level a stored lowest preset gets at start
    };

    std::vector<platform::Ref<platform::PostProcessVolume>> postProcessVolumes;
    platform::Ref<platform::PostProcessLayer> postProcessingBehaviourCam;
    platform::Ref<platform::GameObject> bloombutton;
    platform::Ref<platform::GameObject> antialisingbutton;
    platform::Ref<platform::GameObject> screenSpaceReflectionbutton;
    platform::Ref<platform::GameObject> AmbientOclusionbutton;
    platform::Ref<platform::GameObject> motionBlurbutton;
    platform::Ref<platform::GameObject> vignettebutton;
    platform::Ref<platform::GameObject> low;
    platform::Ref<platform::GameObject> medium;
    platform::Ref<platform::GameObject> high;
    platform::Ref<platform::GameObject> SoundOfff;
    platform::Ref<platform::GameObject> SoundOnn;
    platform::Ref<platform::GameObject> highFps;
    platform::Ref<platform::GameObject> LowFps;
    platform::Ref<platform::Image> FlagImage;
    platform::AssetRef en, ch, jb, Fr, Ger, Itl, Br;

    // Buttons of the settings panel.
    void SettingsButton(int code);
    void Bloom();
    void AA();
    void Vignette();
    void AO();
    void SSR();
    void MotionBlur();
    void SoundOff();
    void SoundOn();
    void fpsHigh();
    void fpsLow();
    // Shows the flag of the localization package's current language.
    void LangCheck();
    // Shows the flag again at each change of language, for as long as this component lives.
    void followLanguage();

protected:
    explicit GameSettings(Rules rules) : rules_(rules) {}

    // What differs between the menu and the level: the level clicks before each button's
    // work, names its lowest-preset marker differently and does more for a chosen preset.
    virtual void buttonClick() {}
    virtual platform::GameObject* lowestMarker() const = 0;
    virtual void presetChosen(int /*preset*/) {}

    // Takes the volumes' effect settings into the lists the toggles work on.
    void lookUpEffects();
    // The stored preset's marker and engine quality level; returns the stored preset.
    int restoreStoredPreset();
    void restoreStoredEffects();
    void restoreStoredSound();
    void restoreStoredFrameRate();

    void showPresetMarker(int preset);
    void setQualityLevel(int level);
    // Each set* stores the choice and shows it; each show* only shows it.
    void setBloom(bool on);
    void setAntialiasing(bool on);
    void setVignette(bool on);
    void showBloom(bool on);
    void showAntialiasing(bool on);
    void showVignette(bool on);
    void showColorGrading(bool on);
    void showSoundOff(bool off);
    void showFrameRate(int framesPerSecond);

    static void setActive(const platform::Ref<platform::GameObject>& object, bool active);

private:
    bool bloom_ = false;
    bool antialising_ = false;
    bool screenSpaceReflection_ = false;
    bool AmbientOclusion_ = false;
    bool motionBlur_ = false;
    bool vignette_ = false;
    std::vector<platform::Ref<platform::PostProcessVolume>> effects_;  // every profile holds all three effects
    Rules rules_;
};

}  // namespace gloam
