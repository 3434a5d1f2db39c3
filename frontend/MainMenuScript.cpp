/*
 * Runs the menu from its first frame to the start of a level. start() prepares the inherited
 * settings, chooses between the normal menu and the first-run quality chooser, and reports a load
 * that failed elsewhere. LevelButton then hands the work to the LoadWithProgress routine, and a
 * failure comes back through showLoadError. The loading screen, its bar and the error panel are
 * shared by both paths, so each path sets the parts it needs shown or hidden.
 */
#include "frontend/MainMenuScript.h"

#include <algorithm>

#include "frontend/AdditiveScene.h"
#include "frontend/LoadFailure.h"
#include "frontend/LoadWithProgress.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/store/StoredPreferences.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(MainMenuScript, GameSettings) {
    t.field("LevelName", &MainMenuScript::LevelName);
    t.field("LevelLocks", &MainMenuScript::LevelLocks);
    t.field("LoadingScreen", &MainMenuScript::LoadingScreen);
    t.field("ProgressBar", &MainMenuScript::ProgressBar);
    t.field("patato", &MainMenuScript::patato);
    t.field("AllGameObjects", &MainMenuScript::AllGameObjects);
    t.field("QualityPanel", &MainMenuScript::QualityPanel);
    t.field("LoadErrorPanel", &MainMenuScript::LoadErrorPanel);
    t.field("LoadErrorText", &MainMenuScript::LoadErrorText);
    t.field("isDeleteAll", &MainMenuScript::isDeleteAll);
    t.field("moreGamesUrl", &MainMenuScript::moreGamesUrl);
    t.method("LevelButton", &MainMenuScript::LevelButton);
    t.method("PlayButton", &MainMenuScript::PlayButton);
    t.method("Exit", &MainMenuScript::Exit);
    t.method("MoreGamesButton", &MainMenuScript::MoreGamesButton);
    t.method("facebookButton", &MainMenuScript::facebookButton);
    t.method("updateLevels", &MainMenuScript::updateLevels);
    t.method("FirstTimeQualityButtons", &MainMenuScript::FirstTimeQualityButtons);
    t.method("Low", &MainMenuScript::Low);
    t.method("Medium", &MainMenuScript::Medium);
    t.method("High", &MainMenuScript::High);
    t.method("Patato", &MainMenuScript::Patato);
}

// The menu's lowest preset button keeps engine level 2; a stored lowest preset starts at level 0.
MainMenuScript::MainMenuScript() : GameSettings(Rules{3, 2, 0}) {}

void MainMenuScript::awake() { AdditiveScene::load(world(), LevelName, gameObject()->name()); }

void MainMenuScript::start() {
    StoredPreferences& store = StoredPreferences::shared();
    // Fills the volume list that restoreStoredEffects works through further down, so it has to
    // stay ahead of it.
    lookUpEffects();
    world().service<Application>().setAudioPaused(false);
    LangCheck();
    followLanguage();
    // Wiping before the "first" key is tested makes this start count as a first run, with the
    // chooser shown again.
    if (isDeleteAll) store.deleteAll();
    const bool firstRun = !store.hasKey("first");
    // Marked at once, not when a preset is picked, so a player who leaves without choosing gets
    // the normal menu next time.
    if (firstRun) store.setInt("first", 1);
    setActive(AllGameObjects, !firstRun);
    setActive(QualityPanel, firstRun);
    logInfo("playerpref", store.getInt("LevelsCleared"));
    restoreStoredPreset();
    restoreStoredEffects();
    // Has the last word on audio: the unpause above holds only until the stored choice is applied.
    restoreStoredSound();
    restoreStoredFrameRate();
    // A level that failed after it left the menu sends the player back here to be told.
    if (const std::string failed = LoadFailure::take(); !failed.empty()) showLoadError(failed);
}

void MainMenuScript::showLoadingScreen() {
    setActive(LoadingScreen, true);
    // showLoadError hides the bar's object, so a new attempt has to bring it back.
    if (Slider* bar = ProgressBar.get()) bar->gameObject()->setActive(true);
}

void MainMenuScript::showLoadError(const std::string& message) {
    setActive(LoadingScreen, true);
    if (Slider* bar = ProgressBar.get()) bar->gameObject()->setActive(false);
    if (Text* text = LoadErrorText.get()) text->setText(message);
    // Without the panel there is no button back, so this is logged as an error; the message has
    // already been put on the loading screen's text.
    if (!LoadErrorPanel) {
        logError("MainMenuScript on '", gameObject()->name(), "': LoadErrorPanel is not set, so the loading screen ",
                 "cannot offer the way back; the player sees: ", message);
        return;
    }
    setActive(LoadErrorPanel, true);
}

void MainMenuScript::LevelButton(int levelIndex) {
    showLoadingScreen();
    // Clears the error left by an earlier failed attempt before the new load begins.
    setActive(LoadErrorPanel, false);
    // The second value turns on announce; logProgress keeps its default of true.
    LoadWithProgress::Options options{ProgressBar, true};
    // With this handler set, a failure is shown in place and the menu scene is not loaded again.
    options.onFailure = [this](const std::string& message) { showLoadError(message); };
    // The routine holds ao_ by reference over many frames, so it must be a member and not a local.
    // The routine runs on this component for the same reason.
    startRoutine(LoadWithProgress::run(*this, levelIndex, std::move(options), ao_));
}

void MainMenuScript::PlayButton() { showLoadingScreen(); }

void MainMenuScript::Exit() { world().service<Application>().quit(); }

void MainMenuScript::MoreGamesButton() {
    if (moreGamesUrl.empty()) {
        logWarning("MainMenuScript on '", gameObject()->name(), "': moreGamesUrl is not set; no page is opened");
        return;
    }
    world().service<Application>().openUrl(moreGamesUrl);
}

void MainMenuScript::facebookButton(const std::string& link) { world().service<Application>().openUrl(link); }

void MainMenuScript::updateLevels() {
    const int cleared = StoredPreferences::shared().getInt("LevelsCleared");
    // Limits the count to the locks that exist: 7 cleared with 5 locks hides 5. A negative count
    // hides none.
    const int count = std::min(cleared, int(LevelLocks.size()));
    for (int i = 0; i < count; ++i) setActive(LevelLocks[std::size_t(i)], false);
}

// The chooser has its own codes: 4 is the lowest preset here, where SettingsButton uses 3, and 3
// does nothing. Codes 0 and 1 ask for 60 frames per second, 2 and 4 for 30. The frame-rate and
// effect calls store their own values.
void MainMenuScript::FirstTimeQualityButtons(int code) {
    StoredPreferences& store = StoredPreferences::shared();
    switch (code) {
        case 0:
            setQualityLevel(0);
            store.setInt("QualitySettings", LowPreset);
            fpsHigh();
            Low();
            break;
        case 1:
        case 2:
            // A first run starts with every toggle off, so flipping them switches them on.
            setQualityLevel(code);
            store.setInt("QualitySettings", code == 1 ? MediumPreset : HighPreset);
            if (code == 1) fpsHigh();
            else fpsLow();
            Bloom();
            AA();
            Vignette();
            if (code == 1) Medium();
            else High();
            break;
        case 4:
            setQualityLevel(0);
            store.setInt("QualitySettings", LowestPreset);
            fpsLow();
            Patato();
            break;
        default: break;
    }
}

// These four move the marker and nothing else; the engine level and the stored preset are set by
// FirstTimeQualityButtons.
void MainMenuScript::Low() { showPresetMarker(LowPreset); }
void MainMenuScript::Medium() { showPresetMarker(MediumPreset); }
void MainMenuScript::High() { showPresetMarker(HighPreset); }
void MainMenuScript::Patato() { showPresetMarker(LowestPreset); }

}  // namespace gloam
