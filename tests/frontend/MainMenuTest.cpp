// The main menu driven through its real scene: the first run, the level select and its locks,
// the loading screen, the menu's settings and the language flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LevelController.h"
#include "frontend/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/localization/Localization.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/frontend/GameTestWorld.h"

namespace {

using namespace platform;
using game_test::GameTestWorld;
using gloam::LevelController;
using gloam::MainMenuScript;

// Each test puts what it needs into the empty store and then opens scene 0, because the menu reads
// its settings from the store as it starts. A stored "first" of 1 skips the quality chooser of the
// first run. Level numbers are shifted by one: the button "Level 1" belongs to the store key "2"
// and the scene Level2 at build index 2, "Level 2" to key "3" and index 3.
class MainMenuTest : public GameTestWorld {
protected:
    // Looked up afresh on each call, because opening the scene again replaces its objects and a
    // kept reference would point at a destroyed script.
    MainMenuScript& menu() { return *component<MainMenuScript>("Main Menu"); }
    const PostProcessProfile& profile() { return component<PostProcessVolume>("Post Process Volume")->profile; }
};

TEST_F(MainMenuTest, FreshStoreShowsTheChooserUnlocksOnlyTheFirstLevelAndStartsAt30FpsWithSound) {
    // Starts from 60 so that the 30 expected below can only come from the menu itself.
    app().setTargetFrameRate(60);
    open(0);
    EXPECT_TRUE(shown("Quality Panel"));
    EXPECT_FALSE(shown("All Game Objects"));
    // The mark is already written while the chooser is still up, before any choice has been made.
    EXPECT_EQ(store().getInt("first"), 1);
    EXPECT_EQ(store().getInt("2"), 1);
    for (const char* key : {"3", "4", "5"}) {
        // hasKey shows that the lock was really written as 0, which the value alone would not
        // prove.
        EXPECT_TRUE(store().hasKey(key)) << key;
        EXPECT_EQ(store().getInt(key), 0) << key;
    }
    // activeSelf reads the marker's own flag. shown() would also require its parents to be active,
    // and the chooser hides the menu at this point.
    EXPECT_FALSE(object("Level 1 Lock")->activeSelf());
    for (const char* lock : {"Level 2 Lock", "Level 3 Lock", "Level 4 Lock"}) EXPECT_TRUE(object(lock)->activeSelf());
    EXPECT_TRUE(log.contains("levelCounter 1"));
    EXPECT_TRUE(log.contains("playerpref0"));
    EXPECT_EQ(app().targetFrameRate(), 30);
    EXPECT_TRUE(object("30 FPS Marker")->activeSelf());
    EXPECT_FALSE(object("60 FPS Marker")->activeSelf());
    EXPECT_FALSE(app().audioPaused());
    EXPECT_TRUE(object("Sound On Marker")->activeSelf());
    EXPECT_FALSE(object("Sound Off Marker")->activeSelf());
    EXPECT_FALSE(store().hasKey("QualitySettings")) << "no preset is applied on a first run";
    EXPECT_EQ(qualityLevel(), QualitySettings::kDefaultLevel);
    EXPECT_FALSE(profile().bloom.enabled);
    EXPECT_FALSE(profile().vignette.enabled);
    EXPECT_EQ(component<PostProcessLayer>("Main Camera")->antialiasingMode, AntialiasingMode::None);

    press("First Medium");
    // The stored preset is not the engine's quality level: medium is stored as 2 and runs at level
    // 1.
    EXPECT_EQ(store().getInt("QualitySettings"), 2);
    EXPECT_EQ(store().getInt("FPS"), 60);
    EXPECT_EQ(app().targetFrameRate(), 60);
    EXPECT_EQ(qualityLevel(), 1);
    EXPECT_EQ(store().getInt("Bloom"), 1);
    EXPECT_EQ(store().getInt("AA"), 1);
    EXPECT_EQ(store().getInt("vignette"), 1);
    EXPECT_TRUE(profile().bloom.enabled);
    EXPECT_TRUE(object("Medium Marker")->activeSelf());
    EXPECT_FALSE(object("Lowest Marker")->activeSelf());
    EXPECT_FALSE(shown("Quality Panel"));
    EXPECT_TRUE(shown("All Game Objects"));

    // The next launch goes straight to the menu, with what was chosen.
    open(0);
    EXPECT_FALSE(shown("Quality Panel"));
    EXPECT_TRUE(shown("All Game Objects"));
    EXPECT_EQ(app().targetFrameRate(), 60);
    EXPECT_TRUE(object("Medium Marker")->activeSelf());
    EXPECT_TRUE(profile().bloom.enabled);
}

TEST_F(MainMenuTest, FirstRunChoices) {
    // `stored` is the preset number kept in the store, `quality` the engine level it leads to. Low
    // and Lowest share level 0 and differ in the stored number and the frame rate, so both columns
    // are needed.
    struct Case {
        const char* button;
        int stored, quality, fps;
        bool effects;
        const char* marker;
    };
    for (const Case& c : {Case{"First Low", 1, 0, 60, false, "Low Marker"},
                          Case{"First High", 3, 2, 30, true, "High Marker"},
                          Case{"First Lowest", 4, 0, 30, false, "Lowest Marker"}}) {
        SCOPED_TRACE(c.button);
        // Also removes "first", which the previous pass left behind; without this the chooser
        // would not come up again and its buttons could not be pressed.
        store().deleteAll();
        open(0);
        press(c.button);
        EXPECT_EQ(store().getInt("QualitySettings"), c.stored);
        EXPECT_EQ(qualityLevel(), c.quality);
        EXPECT_EQ(app().targetFrameRate(), c.fps);
        EXPECT_EQ(store().getInt("Bloom"), c.effects ? 1 : 0);
        EXPECT_EQ(store().getInt("vignette"), c.effects ? 1 : 0);
        // Exactly one marker may be on. The std::string makes this a comparison of text, not of
        // two pointers.
        for (const char* m : {"Low Marker", "Medium Marker", "High Marker", "Lowest Marker"})
            EXPECT_EQ(object(m)->activeSelf(), std::string(m) == c.marker) << m;
    }
    // Codes that are no choice leave a fresh menu as it started.
    for (const int code : {3, 5, -1}) {
        SCOPED_TRACE(code);
        store().deleteAll();
        // Set before the menu opens: a fresh store applies no preset, so a level still at 3
        // afterwards shows that neither the start nor the code changed it.
        world.service<QualitySettings>().setQualityLevel(3);  // no choice gives 3
        open(0);
        // Code 3 is no choice here, although SettingsButton takes the same number as the lowest
        // preset. The two methods do not share their codes.
        menu().FirstTimeQualityButtons(code);
        EXPECT_FALSE(store().hasKey("QualitySettings"));
        EXPECT_FALSE(store().hasKey("FPS"));
        EXPECT_FALSE(store().hasKey("Bloom"));
        EXPECT_EQ(qualityLevel(), 3);
        EXPECT_EQ(app().targetFrameRate(), 30);
        for (const char* m : {"Low Marker", "Medium Marker", "High Marker", "Lowest Marker"})
            EXPECT_FALSE(object(m)->activeSelf()) << m;
    }
}

TEST_F(MainMenuTest, LevelSelectOpensTheLevelThroughTheLoadingScreen) {
    store().setInt("first", 1);
    open(0);
    press("Play");
    press("Level 1");
    EXPECT_TRUE(shown("Loading Screen"));
    EXPECT_TRUE(shown("Progress Bar"));
    auto* bar = component<Slider>("Progress Bar");

    // The load starts after one second of game time; the bar fills meanwhile, short of what
    // the load itself reaches.
    std::vector<float> shownWhileWaiting;
    // 49 frames of 0.02 s make 0.98 s, just short of the one-second wait. The frame run after the
    // checks is the 50th and completes it, which is when "async" must appear in the log.
    for (int i = 0; i < 49; ++i) {
        frames(1);
        shownWhileWaiting.push_back(bar->value());
    }
    EXPECT_FALSE(log.contains("async"));
    for (std::size_t i = 1; i < shownWhileWaiting.size(); ++i)
        EXPECT_GT(shownWhileWaiting[i], shownWhileWaiting[i - 1]) << "frame " << i;
    EXPECT_GT(shownWhileWaiting.back(), 0.4f);
    EXPECT_LT(shownWhileWaiting.back(), 0.9f);
    frames(1);
    EXPECT_TRUE(log.contains("async"));
    shownWhileWaiting.push_back(bar->value());

    // Starts with the last value of the wait, so the check below also catches a bar that drops
    // back when the load takes over. Equal neighbours are allowed here, unlike during the wait.
    std::vector<float> shownWhileInTheMenu{shownWhileWaiting.back()};
    for (int i = 0; i < 50 && scenes.activeScene()->name == "MainMenu"; ++i) {
        // Read before the frame runs: the frame that brings in the level destroys the menu and the
        // slider with it, and the loop's condition then stops any further read through `bar`.
        shownWhileInTheMenu.push_back(bar->value());
        frames(1);
    }
    ASSERT_EQ(scenes.activeScene()->name, "Level2");
    ASSERT_FALSE(shownWhileInTheMenu.empty());
    EXPECT_EQ(shownWhileInTheMenu.back(), 0.9f) << "the bar reaches 0.9 before the level replaces the menu";
    for (std::size_t i = 1; i < shownWhileInTheMenu.size(); ++i)
        EXPECT_GE(shownWhileInTheMenu[i], shownWhileInTheMenu[i - 1]);
    EXPECT_EQ(ui.findObject("Main Menu"), nullptr) << "the menu is gone";
}

// The player taps the buttons as on the screen: a locked level's padlock takes the tap.
TEST_F(MainMenuTest, ALockedLevelsButtonStartsNothingUntilTheLevelIsUnlocked) {
    open(0);
    // The store is fresh, so the chooser has to be answered before the menu can be tapped. That
    // first start also stores "first", which is why the second opening below goes straight to the
    // menu.
    ASSERT_TRUE(ui.tap("First Low"));
    ASSERT_TRUE(ui.tap("Play"));
    for (const char* level : {"Level 2", "Level 3", "Level 4"}) {
        SCOPED_TRACE(level);
        auto* knock = component<AudioSource>(std::string(level) + " Lock");
        // tap() reports false because the lock lies over the button and receives the tap in its
        // place.
        EXPECT_FALSE(ui.tap(level));
        EXPECT_TRUE(knock->isPlaying()) << "the lock answers with its knock";
        EXPECT_TRUE(shown(std::string(level) + " Lock Padlock"));
    }
    EXPECT_FALSE(shown("Loading Screen"));
    // 150 frames are 3 s of game time, well past the one second after which a load that had been
    // requested would start.
    frames(150);
    EXPECT_FALSE(log.contains("async"));
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 0);

    // Key "3" belongs to the button "Level 2", whose scene has build index 3.
    store().setInt("3", 1);
    open(0);
    ASSERT_TRUE(ui.tap("Play"));
    EXPECT_FALSE(shown("Level 2 Lock"));
    EXPECT_TRUE(ui.tap("Level 2"));
    EXPECT_TRUE(shown("Loading Screen"));
    // The limit of 300 frames leaves room for the 50 frames of waiting that come before the load.
    EXPECT_TRUE(reach(3, 300));
}

TEST_F(MainMenuTest, ALevelLoadWaitsWhileTimeStandsStill) {
    store().setInt("first", 1);
    open(0);
    // The wait before a load counts game time, which stands still at scale 0. The 200 frames below
    // would otherwise cover it four times over.
    world.time().setTimeScale(0.f);
    press("Play");
    press("Tutorial");
    frames(200);
    EXPECT_FALSE(log.contains("async"));
    EXPECT_EQ(scenes.activeScene()->name, "MainMenu");
}

TEST_F(MainMenuTest, LocksFollowTheStoredLevelKeys) {
    store().setInt("3", 2);  // any value above 0 unlocks
    store().setInt("4", 0);  // written as locked stays locked
    open(0);
    EXPECT_FALSE(object("Level 1 Lock")->activeSelf());
    EXPECT_FALSE(object("Level 2 Lock")->activeSelf());
    EXPECT_TRUE(object("Level 3 Lock")->activeSelf());
    EXPECT_TRUE(object("Level 4 Lock")->activeSelf());
    EXPECT_EQ(store().getInt("3"), 2) << "existing keys are left as they are";
    EXPECT_TRUE(log.contains("levelCounter 2"));
    // Unlocked keys are counted, not added up: "2", which the menu writes as 1, and "3" with its
    // value 2 make 2, not 3. The counter is static, so it outlives the scene.
    EXPECT_EQ(LevelController::levelCounter, 2);

    // updateLevels hides lock markers from the first one, never more than there are.
    store().setInt("LevelsCleared", 3);
    // With 3 cleared, the first three markers are hidden and Level 4's stays. With 99 the count
    // stops at the last marker.
    menu().updateLevels();
    EXPECT_FALSE(object("Level 3 Lock")->activeSelf());
    EXPECT_TRUE(object("Level 4 Lock")->activeSelf());
    store().setInt("LevelsCleared", 99);
    menu().updateLevels();
    EXPECT_FALSE(object("Level 4 Lock")->activeSelf());
}

TEST_F(MainMenuTest, DeleteAllOnTheLevelSelectLeavesOnlyTheFirstLevelUnlocked) {
    store().setInt("3", 1);
    store().setInt("sound", 1);
    GameObject* g = world.createObject("Level Select");
    // The object is inactive while the component is added and filled in, so the component first
    // wakes at setActive(true) below, with its fields already set. No frame is run: the keys are
    // checked straight after that call.
    g->setActive(false);
    auto* select = g->addComponent<LevelController>();
    select->isDeleteAll = true;
    // Only the keys listed here are written again after the wipe: the first as unlocked, the next
    // as locked. "sound" is not among them and stays gone.
    select->levelDetail = {{"2", {}}, {"3", {}}};
    g->setActive(true);
    EXPECT_EQ(store().getInt("2"), 1);
    EXPECT_TRUE(store().hasKey("3"));
    EXPECT_EQ(store().getInt("3"), 0);
    EXPECT_FALSE(store().hasKey("sound"));
    EXPECT_EQ(LevelController::levelCounter, 1);
}

TEST_F(MainMenuTest, SettingsButtonPresets) {
    // `stored` is the code plus one. The rows differ from the first-run choices: medium leaves the
    // vignette off here, while "First Medium" turns it on, so the two tables cannot be merged.
    struct Case {
        int code, stored, quality;
        bool bloom, aa, vignette;
        const char* marker;
    };
    store().setInt("first", 1);
    open(0);
    for (const Case& c : {Case{0, 1, 0, false, false, false, "Low Marker"},
                          Case{1, 2, 1, true, true, false, "Medium Marker"},
                          Case{2, 3, 2, true, true, true, "High Marker"},
                          Case{3, 4, 2, false, false, false, "Lowest Marker"}}) {
        SCOPED_TRACE(c.code);
        menu().SettingsButton(c.code);
        EXPECT_EQ(store().getInt("QualitySettings"), c.stored);
        EXPECT_EQ(qualityLevel(), c.quality);
        EXPECT_EQ(store().getInt("Bloom"), int(c.bloom));
        EXPECT_EQ(profile().bloom.enabled, c.bloom);
        EXPECT_EQ(object("Bloom Marker")->activeSelf(), c.bloom);
        EXPECT_EQ(store().getInt("AA"), int(c.aa));
        EXPECT_EQ(component<PostProcessLayer>("Main Camera")->antialiasingMode,
                  c.aa ? AntialiasingMode::FastApproximate : AntialiasingMode::None);
        EXPECT_EQ(store().getInt("vignette"), int(c.vignette));
        EXPECT_EQ(profile().vignette.enabled, c.vignette);
        EXPECT_FALSE(profile().colorGrading.enabled) << "the menu leaves colour grading alone";
        for (const char* m : {"Low Marker", "Medium Marker", "High Marker", "Lowest Marker"})
            EXPECT_EQ(object(m)->activeSelf(), std::string(m) == c.marker) << m;
    }
    // Codes outside 0..3 leave the medium preset as it is.
    for (const int code : {4, -1}) {
        SCOPED_TRACE(code);
        // Puts the medium preset back before each stray code, so every pass starts from the same
        // known state.
        menu().SettingsButton(1);
        menu().SettingsButton(code);
        EXPECT_EQ(store().getInt("QualitySettings"), 2);
        EXPECT_EQ(qualityLevel(), 1);
        EXPECT_EQ(store().getInt("Bloom"), 1);
        EXPECT_TRUE(profile().bloom.enabled);
        for (const char* m : {"Low Marker", "Medium Marker", "High Marker", "Lowest Marker"})
            EXPECT_EQ(object(m)->activeSelf(), std::string(m) == "Medium Marker") << m;
    }
    // Leaves 4 in the store for the reopened menu to read.
    menu().SettingsButton(3);

    // A stored lowest preset starts the menu at engine level 0.
    open(0);
    EXPECT_EQ(qualityLevel(), 0);
    EXPECT_TRUE(object("Lowest Marker")->activeSelf());
}

TEST_F(MainMenuTest, SoundAndFrameRateFollowTheStore) {
    store().setInt("first", 1);
    // The key works the other way round from its name: 1 means muted, and 0, which the "Sound On"
    // button stores, means audible.
    store().setInt("sound", 1);
    store().setInt("FPS", 45);
    // The rate starts at 60, so the 30 below shows that the menu replaced it on reading 45.
    app().setTargetFrameRate(60);
    open(0);
    EXPECT_TRUE(app().audioPaused());
    EXPECT_TRUE(object("Sound Off Marker")->activeSelf());
    EXPECT_FALSE(object("Sound On Marker")->activeSelf());
    EXPECT_EQ(app().targetFrameRate(), 30) << "anything but 60 means 30";
    EXPECT_TRUE(object("30 FPS Marker")->activeSelf());

    press("Settings");
    press("Sound On");
    // No frame runs between a press and its checks: store, engine and markers have to change
    // within the press itself.
    EXPECT_EQ(store().getInt("sound"), 0);
    EXPECT_FALSE(app().audioPaused());
    EXPECT_TRUE(object("Sound On Marker")->activeSelf());
    press("60 FPS");
    EXPECT_EQ(store().getInt("FPS"), 60);
    EXPECT_EQ(app().targetFrameRate(), 60);
    EXPECT_FALSE(object("30 FPS Marker")->activeSelf());
}

TEST_F(MainMenuTest, TheFlagShowsTheCurrentLanguage) {
    store().setInt("first", 1);
    open(0);
    EXPECT_EQ(component<Image>("Flag")->sprite.path, "ui/flags/en.png");

    // Set before the scene is opened again, so this covers the flag chosen at the menu's start;
    // the language panel's test covers a change while the menu is open.
    world.service<Localization>().setLanguage(Language::French);
    open(0);
    EXPECT_EQ(component<Image>("Flag")->sprite.path, "ui/flags/Fr.png");

    // A language the game has no flag for leaves the picture as the scene has it.
    store().setString(Localization::kStoreKey, "Klingon");
    open(0);
    EXPECT_EQ(component<Image>("Flag")->sprite.path, "");
}

TEST_F(MainMenuTest, TheLanguagePanelChangesEveryLabelAndTheFlagAtOnce) {
    store().setInt("first", 1);
    open(0);
    // Finds the label anew on each call, so it still works after the scene is reopened at the end
    // of the test.
    const auto label = [&](const std::string& name) { return component<Text>(name + " Label")->text; };
    EXPECT_EQ(label("Play"), "PLAY");

    ASSERT_TRUE(ui.tap("Language"));
    ASSERT_TRUE(ui.tap("German"));
    EXPECT_EQ(label("Play"), "SPIELEN") << "no frame and no restart needed";
    EXPECT_EQ(label("Exit"), "BEENDEN");
    // This label stays DEUTSCH whatever language is chosen, so a player can find the way back from
    // one they cannot read.
    EXPECT_EQ(label("German"), "DEUTSCH") << "each language's button reads in its own language";
    EXPECT_EQ(component<Image>("Flag")->sprite.path, "ui/flags/Ger.png");

    ASSERT_TRUE(ui.tap("Chinese"));
    EXPECT_EQ(label("Play"), "开始");
    EXPECT_EQ(component<Image>("Flag")->sprite.path, "ui/flags/ch.png");
    ASSERT_TRUE(ui.tap("Language Close"));

    // A panel first shown after the change wakes in the current language.
    ASSERT_TRUE(ui.tap("Settings"));
    EXPECT_EQ(component<Text>("Settings Title")->text, "设置");
    EXPECT_EQ(label("Sound Off"), "关闭声音");

    open(0);
    EXPECT_EQ(label("Play"), "开始") << "the choice is kept";
}

}  // namespace
