// The level's settings panel and the stored settings a level applies when it starts: presets
// with their far planes and marked objects, the toggles, sound and frame rate, and the look
// sensitivity slider.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/packages/character/PlayerMover.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestWorld.h"

namespace {

using namespace platform;
using game_test::LevelTestWorld;

// Changes settings through the panel's buttons or by writing the store before a level opens, then
// compares the store, the engine's quality level, the cameras, the post-processing profile and the
// marked scene objects. Settings travel both ways: a button writes the store and applies the
// change at once, and a starting level reads the store back. Objects marked for a preset follow
// later, one second after the start. openSettings() goes through the pause menu, so whatever needs
// game time has to happen before it is called.
class LevelSettingsTest : public LevelTestWorld {
protected:
    const PostProcessProfile& profile() { return component<PostProcessVolume>("Post Process Volume")->profile; }
    float farPlane(const char* camera) { return component<Camera>(camera)->farClipPlane; }
    void openSettings() {
        frames(5);
        press("Pause Button");
        press("Pause Settings");
    }
};

TEST_F(LevelSettingsTest, PresetButtons) {
    struct Case {
        const char* button;
        int stored, quality;
        bool rich, vignette;
        float farPlane;
        const char* marker;
    };
    open(2);
    // The wait has to come before openSettings(), which pauses the game and would hold the
    // collection back. Without collected objects a preset button would have no fog cards to
    // switch.
    frames(50);  // the marked objects are collected 1 s after start
    openSettings();
    // The stored number is one more than the engine's quality level, so 1 to 4 stand for levels 0
    // to 3. The order matters too: the fog cards go off, on, stay on and go off again, so both
    // directions are exercised on the same objects.
    for (const Case& c : {Case{"Preset Low", 1, 0, false, false, 100.f, "Low Marker"},
                          Case{"Preset Medium", 2, 1, true, false, 400.f, "Medium Marker"},
                          Case{"Preset High", 3, 2, true, true, 400.f, "High Marker"},
                          Case{"Preset Lowest", 4, 3, false, false, 35.f, "Lowest Marker"}}) {
        SCOPED_TRACE(c.button);
        // One press sets the single effects along with the preset: bloom, colour grading,
        // anti-aliasing and the fog cards go together, while vignette comes on with High alone.
        press(c.button);
        EXPECT_EQ(store().getInt("QualitySettings"), c.stored);
        EXPECT_EQ(qualityLevel(), c.quality);
        EXPECT_EQ(store().getInt("Bloom"), int(c.rich));
        EXPECT_EQ(profile().bloom.enabled, c.rich);
        EXPECT_EQ(profile().colorGrading.enabled, c.rich);
        EXPECT_EQ(store().getInt("AA"), int(c.rich));
        EXPECT_EQ(component<PostProcessLayer>("Main Camera")->antialiasingMode,
                  c.rich ? AntialiasingMode::FastApproximate : AntialiasingMode::None);
        EXPECT_EQ(store().getInt("vignette"), int(c.vignette));
        EXPECT_EQ(profile().vignette.enabled, c.vignette);
        EXPECT_EQ(object("Hanging Fog Cards")->activeSelf(), c.rich);
        EXPECT_TRUE(object("Debris")->activeSelf()) << "lowest-only objects follow at the next start";
        EXPECT_EQ(farPlane("Main Camera"), c.farPlane);
        EXPECT_EQ(farPlane("FPS Camera"), c.farPlane);
        for (const char* m : {"Low Marker", "Medium Marker", "High Marker", "Lowest Marker"})
            EXPECT_EQ(object(m)->activeSelf(), std::string(m) == c.marker) << m;
    }
    // Codes outside 0, 1, 2 and 4 leave the medium preset as it is.
    for (const int code : {3, 5}) {
        SCOPED_TRACE(code);
        // The medium preset is set again before each code, so that every value below has a known
        // state to keep.
        press("Preset Medium");
        controller().SettingsButton(code);
        EXPECT_EQ(store().getInt("QualitySettings"), 2);
        EXPECT_EQ(qualityLevel(), 1);
        EXPECT_TRUE(profile().bloom.enabled);
        EXPECT_EQ(farPlane("FPS Camera"), 400.f);
        EXPECT_TRUE(object("Hanging Fog Cards")->activeSelf());
        for (const char* m : {"Low Marker", "Medium Marker", "High Marker", "Lowest Marker"})
            EXPECT_EQ(object(m)->activeSelf(), std::string(m) == "Medium Marker") << m;
    }
}

TEST_F(LevelSettingsTest, TheLowestPresetSurvivesARestart) {
    open(2);
    openSettings();
    press("Preset Lowest");
    press("Settings Close");
    // Moves the engine level away from 3 by hand, so that finding 3 after the restart proves it
    // was set again from the stored preset 4 and did not simply stay.
    world.service<QualitySettings>().setQualityLevel(0);
    GameObject* before = object("Game Controller");
    press("Pause Restart");
    ASSERT_TRUE(replaced(before));
    frames(1);
    EXPECT_EQ(store().getInt("QualitySettings"), 4);
    EXPECT_EQ(qualityLevel(), 3);
    EXPECT_EQ(farPlane("Main Camera"), 35.f);
    EXPECT_EQ(farPlane("FPS Camera"), 35.f);
    EXPECT_TRUE(object("Lowest Marker")->activeSelf());
    EXPECT_FALSE(object("Low Marker")->activeSelf());
}

TEST_F(LevelSettingsTest, MarkedObjectsFollowTheStoredPresetOneSecondAfterStart) {
    struct Case {
        int stored;
        bool lowShown, potatoShown;
    };
    // Values without a preset leave the objects as they are, shown or not.
    for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, true}, Case{3, true, true},
                          Case{4, false, false}, Case{7, true, true}}) {
        SCOPED_TRACE(c.stored);
        store().setInt("QualitySettings", c.stored);
        open(2);  // started at 0.02 s
        // open() returns one frame after the level's start, so 48 frames make 0.98 s since the
        // start and the next one completes the second.
        frames(48);  // 0.98 s
        EXPECT_TRUE(object("Hanging Fog Cards")->activeSelf());
        EXPECT_TRUE(object("Debris")->activeSelf());
        frames(1);  // 1.02 s
        EXPECT_EQ(object("Hanging Fog Cards")->activeSelf(), c.lowShown);
        EXPECT_EQ(object("Debris")->activeSelf(), c.potatoShown);

        const bool preset = c.stored >= 1 && c.stored <= 4;
        // Both objects are turned to the opposite of what the preset wants. With a stored 1 to 4,
        // CheckSettings turns them back at once, without another second's wait; with 0 or 7 it
        // leaves them flipped.
        object("Hanging Fog Cards")->setActive(!c.lowShown);
        object("Debris")->setActive(!c.potatoShown);
        controller().CheckSettings();
        EXPECT_EQ(object("Hanging Fog Cards")->activeSelf(), preset ? c.lowShown : !c.lowShown);
        EXPECT_EQ(object("Debris")->activeSelf(), preset ? c.potatoShown : !c.potatoShown);
    }
}

TEST_F(LevelSettingsTest, StoredPresetsAtStartAndTheFarPlaneCheck) {
    struct Case {
        int stored, quality;
        float farPlane, checked;
    };
    // Values without a preset leave the engine level and the scene's far planes as they are.
    const int untouched = 2;
    for (const Case& c : {Case{1, 0, 100.f, 100.f}, Case{2, 1, 400.f, 400.f}, Case{3, 2, 400.f, 400.f},
                          Case{4, 3, 35.f, 35.f}, Case{0, untouched, 1000.f, 100.f}, Case{7, untouched, 1000.f, 100.f}}) {
        SCOPED_TRACE(c.stored);
        // Each round starts from the same engine level, since the one set by the previous preset
        // would otherwise carry over into the cases that must not touch it.
        world.service<QualitySettings>().setQualityLevel(untouched);
        store().setInt("QualitySettings", c.stored);
        open(2);
        EXPECT_EQ(qualityLevel(), c.quality);
        EXPECT_EQ(farPlane("Main Camera"), c.farPlane);
        EXPECT_EQ(farPlane("FPS Camera"), c.farPlane);
        // The check differs from the start in how it treats values without a preset: the start
        // leaves the scene's 1000 alone, while the check falls back to 100. For 1 to 4 both give
        // the same distance.
        controller().CamFarClipCheck();
        EXPECT_EQ(farPlane("FPS Camera"), c.checked);
    }
    // Pulls both cameras in to a far plane of 1 whatever preset is stored; the last case before it
    // held 7.
    controller().CamFarChange();
    EXPECT_EQ(farPlane("Main Camera"), 1.f);
    EXPECT_EQ(farPlane("FPS Camera"), 1.f);
}

TEST_F(LevelSettingsTest, AnOddFrameRateMeans30) {
    store().setInt("FPS", 45);
    // 60 is set beforehand so that the 30 below must come from the level's start. The stored 45 is
    // neither 30 nor 60, and it stays in the store uncorrected.
    app().setTargetFrameRate(60);
    open(2);
    EXPECT_EQ(app().targetFrameRate(), 30);
    EXPECT_TRUE(object("30 FPS Marker")->activeSelf());
    EXPECT_FALSE(object("60 FPS Marker")->activeSelf());
    EXPECT_EQ(store().getInt("FPS"), 45) << "starting only reads the store";
}

TEST_F(LevelSettingsTest, TogglesStoreTheirStateAndClick) {
    open(2);
    openSettings();
    auto* click = component<AudioSource>("Game Controller");
    // Each press flips the state and stores the new one, 1 for on and 0 for off, so two presses
    // return to the beginning.
    press("Ambient Occlusion Toggle");
    EXPECT_EQ(store().getInt("AO"), 1);
    EXPECT_TRUE(object("Ambient Occlusion Marker")->activeSelf());
    press("Ambient Occlusion Toggle");
    EXPECT_EQ(store().getInt("AO"), 0);
    EXPECT_FALSE(object("Ambient Occlusion Marker")->activeSelf());
    EXPECT_FALSE(profile().ambientOcclusion.enabled) << "nothing on screen changes but the marker";
    EXPECT_TRUE(click->isPlaying());

    // Bloom, anti-aliasing and vignette start from the store; the other three always start off.
    store().setInt("Bloom", 1);
    store().setInt("SSR", 1);
    open(2);
    EXPECT_TRUE(profile().bloom.enabled);
    EXPECT_TRUE(object("Bloom Marker")->activeSelf());
    // Reflections show as off although 1 is stored. The press further down therefore turns them on
    // and stores 1 again, whereas bloom, which did start on, is turned off by its first press.
    EXPECT_FALSE(object("Reflections Marker")->activeSelf());
    openSettings();
    press("Bloom Toggle");
    EXPECT_EQ(store().getInt("Bloom"), 0);
    EXPECT_FALSE(profile().bloom.enabled);
    press("Reflections Toggle");
    EXPECT_EQ(store().getInt("SSR"), 1);
    press("Vignette Toggle");
    EXPECT_TRUE(profile().vignette.enabled);
    press("Anti-aliasing Toggle");
    EXPECT_EQ(component<PostProcessLayer>("Main Camera")->antialiasingMode, AntialiasingMode::FastApproximate);
}

TEST_F(LevelSettingsTest, SoundButtonsAndThePostProcessingSwitch) {
    open(2);
    openSettings();
    press("Sound Off");
    EXPECT_EQ(store().getInt("sound"), 1);
    EXPECT_TRUE(app().audioPaused());
    EXPECT_TRUE(object("Sound Off Marker")->activeSelf());
    EXPECT_FALSE(object("Sound On Marker")->activeSelf());
    // The game is still paused at this point and the pause itself had silenced the audio, yet
    // Sound On lets it run again straight away, without waiting for the resume.
    press("Sound On");
    EXPECT_EQ(store().getInt("sound"), 0);
    EXPECT_FALSE(app().audioPaused());

    auto* layer = component<PostProcessLayer>("Main Camera");
    // The first press leaves the layer on and the second turns it off, so the switch alternates
    // from press to press.
    press("Post Processing");
    EXPECT_TRUE(layer->enabled());
    press("Post Processing");
    EXPECT_FALSE(layer->enabled());
}

// The slider is labelled as what it is, starts the view at the stored sensitivity and changes how
// far one unit of look turns it from the next frame on.
TEST_F(LevelSettingsTest, TheSliderIsTheLookSensitivityAndActsAtOnce) {
    // Marks the first run as done. Without the flag the start would write the default 0.05 over
    // the 0.02 stored on the next line.
    store().setInt("firstTime", 1);
    store().setFloat("SliderValue", 0.02f);
    open(2);
    auto* mover = component<PlayerMover>("Player");
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->lookSensitivity, 0.02f);

    openSettings();
    EXPECT_TRUE(shown("Sensitivity Label"));
    EXPECT_EQ(component<Text>("Sensitivity Label")->text, "LOOK SENSITIVITY");
    component<Slider>("Sensitivity Slider")->setValue(0.1f);
    EXPECT_FLOAT_EQ(store().getFloat("SliderValue"), 0.1f);
    press("Settings Close");
    press("Pause Resume");
    // Lets one frame go by after the resume before the yaw is read, so that the difference below
    // holds just the one unit of look added after it.
    frames(1);
    const float yaw = mover->yaw();
    world.service<Input>().addAxisDelta("Mouse X2", 1.f);
    frames(1);
    // The turn scales with the sensitivity relative to the first-run value: 0.1 / 0.05 = 2, so one
    // unit of look turns the view by twice turnSpeed.
    EXPECT_NEAR(mover->yaw() - yaw, 2.f * mover->turnSpeed, 1e-3f)
        << "twice the first-run sensitivity turns twice as far";
}

}  // namespace
