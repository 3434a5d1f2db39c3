/*
 * Runs a level by switching panels, the time scale and the application's audio pause. awake loads
 * the content scene; start finds the player, applies the stored settings and puts three more steps
 * on a delay. After that the code waits for calls by registered name: pause, GameOver and
 * LevelClear stop time and show a panel, and their button handlers take a number that picks the
 * way out. In those handlers a way out that loads a scene first sets the time scale back to 1,
 * then goes through loadWithProgress. Settings live in the shared preferences store, which the
 * next level reads again.
 */
#include "level/gamecontroller.h"

#include "frontend/AdditiveScene.h"
#include "frontend/LoadFailure.h"
#include "frontend/LoadWithProgress.h"
#include "frontend/NativeReviewRequest.h"
#include "inventory/PlayerWeapons.h"
#include "level/TimeLabel.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/input/InputButton.h"
#include "platform/input/Joystick.h"
#include "platform/packages/character/CameraSwap.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "world/ButtonOpenedDoor.h"
#include "world/DraggableControl.h"
#include "world/InteractButton.h"

namespace gloam {

using namespace platform;

// These strings are the names that invoke uses, as in invoke("delay", 0.1f), and that scene data
// and buttons refer to. Renaming one here without its users breaks the link, and the compiler
// cannot notice.
GLOAM_COMPONENT(gamecontroller, GameSettings) {
    t.field("isLevel3", &gamecontroller::isLevel3);
    t.field("LevelName", &gamecontroller::LevelName);
    t.field("dragUiButtons", &gamecontroller::dragUiButtons);
    t.field("Player", &gamecontroller::Player);
    t.field("reflectionProbe", &gamecontroller::reflectionProbe);
    t.field("ObjectsToOff", &gamecontroller::ObjectsToOff);
    t.field("pauseMenuPanel", &gamecontroller::pauseMenuPanel);
    t.field("SettingsPanel", &gamecontroller::SettingsPanel);
    t.field("gameoverPanel", &gamecontroller::gameoverPanel);
    t.field("LevelClearPanel", &gamecontroller::LevelClearPanel);
    t.field("noAdsPanel", &gamecontroller::noAdsPanel);
    t.field("LoadingScreen", &gamecontroller::LoadingScreen);
    t.field("ProgressBar", &gamecontroller::ProgressBar);
    t.field("text", &gamecontroller::text);
    t.field("myAudioBack", &gamecontroller::myAudioBack);
    t.field("controllsPanel", &gamecontroller::controllsPanel);
    t.field("Door", &gamecontroller::Door);
    t.field("controllMenuButtonsOff", &gamecontroller::controllMenuButtonsOff);
    t.field("weaponInventory", &gamecontroller::weaponInventory);
    t.field("touchButton", &gamecontroller::touchButton);
    t.field("LanguagePanel", &gamecontroller::LanguagePanel);
    t.field("errorLine", &gamecontroller::errorLine);
    t.field("errorLinee", &gamecontroller::errorLinee);
    t.field("FpsCam", &gamecontroller::FpsCam);
    t.field("aimCanvas", &gamecontroller::aimCanvas);
    t.field("Canvas", &gamecontroller::Canvas);
    t.field("BulletCheatCounter", &gamecontroller::BulletCheatCounter);
    t.field("HealthCheatCounter", &gamecontroller::HealthCheatCounter);
    t.field("slider", &gamecontroller::slider);
    t.field("PPCamera", &gamecontroller::PPCamera);
    t.field("ObjectsToDisableAtLowSettings", &gamecontroller::ObjectsToDisableAtLowSettings);
    t.field("ObjectsToDisableAtPotatoSettings", &gamecontroller::ObjectsToDisableAtPotatoSettings);
    t.field("PotatoMobile", &gamecontroller::PotatoMobile);

    t.method("pause", &gamecontroller::pause);
    t.method("PauseMenuButton", &gamecontroller::PauseMenuButton);
    t.method("GameOverOnDeath", &gamecontroller::GameOverOnDeath);
    t.method("GameOver", &gamecontroller::GameOver);
    t.method("GameOverbutton", &gamecontroller::GameOverbutton);
    t.method("LevelClear", &gamecontroller::LevelClear);
    t.method("LevelClearButton", &gamecontroller::LevelClearButton);
    t.method("ControllsButton", &gamecontroller::ControllsButton);
    t.method("MissionComplete", &gamecontroller::MissionComplete);
    t.method("UpdateLevelTimer", &gamecontroller::UpdateLevelTimer);
    t.method("time", &gamecontroller::time);
    t.method("OpenDoor", &gamecontroller::OpenDoor);
    t.method("Interact", &gamecontroller::Interact);
    t.method("ChangeWeapon", &gamecontroller::ChangeWeapon);
    t.method("camChange", &gamecontroller::camChange);
    t.method("CamFarChange", &gamecontroller::CamFarChange);
    t.method("testButton", &gamecontroller::testButton);
    t.method("Low", &gamecontroller::Low);
    t.method("Medium", &gamecontroller::Medium);
    t.method("High", &gamecontroller::High);
    t.method("CamFarClipCheck", &gamecontroller::CamFarClipCheck);
    t.method("PostProcesson", &gamecontroller::PostProcesson);
    t.method("SliderButton", &gamecontroller::SliderButton);
    t.method("delay", &gamecontroller::delay);
    t.method("getAllLowSettingsObjects", &gamecontroller::getAllLowSettingsObjects);
    t.method("CheckSettings", &gamecontroller::CheckSettings);
    t.method("UpdateRefelectionProbe", &gamecontroller::UpdateRefelectionProbe);
}

namespace {
StoredPreferences& store() { return StoredPreferences::shared(); }

// Far clipping plane of both cameras per stored preset.
float farPlaneOf(int preset) {
    // LowPreset takes the default of 100, and so does a number outside the presets. start checks
    // the range before asking, so an unknown preset leaves the cameras as they are there, while
    // CamFarClipCheck asks directly and gets 100.
    switch (preset) {
        case GameSettings::MediumPreset:
        case GameSettings::HighPreset: return 400.f;
        case GameSettings::LowestPreset: return 35.f;
        default: return 100.f;
    }
}
}  // namespace

// The level's lowest preset button and a stored lowest preset both use engine level 3.
gamecontroller::gamecontroller() : GameSettings(Rules{4, 3, 3}) {}

void gamecontroller::setAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& g : objects) setActive(g, active);
}

void gamecontroller::setAudioPaused(bool paused) { world().service<Application>().setAudioPaused(paused); }

void gamecontroller::resumeAudioUnlessMuted() {
    // A stored "sound" of 1 means muted; the audio then stays paused as pause or LevelClear left
    // it.
    if (store().getInt("sound") != 1) setAudioPaused(false);
}

void gamecontroller::buttonClick() {
    if (AudioSource* click = myAudioBack.get()) click->Play();
}

// ---------------------------------------------------------------- bringing the level up

void gamecontroller::awake() {
    world().time().setTimeScale(1.f);
    if (AdditiveScene::load(world(), LevelName, gameObject()->name()) == AdditiveScene::Result::Failed) {
        // Half a level is no level: nothing more of it starts, and the menu says what went wrong.
        logError("gamecontroller on '", gameObject()->name(), "': the level's content '", LevelName,
                 "' cannot be loaded; the level is not started and the game goes back to the main menu");
        world().service<SceneManager>().abandonScene(gameObject()->scene());
        LoadFailure::returnToMenu(world(), LoadFailure::messageFor(LevelName));
        return;
    }
    invoke("delay", 0.1f);
}

void gamecontroller::delay() {
    setActive(aimCanvas, true);
    setActive(Canvas, true);
}

void gamecontroller::start() {
    // Both fall due together and run in this order: the markers are collected before use.
    invoke("getAllLowSettingsObjects", 1.f);
    invoke("CheckSettings", 1.f);
    LangCheck();
    followLanguage();
    lookUpEffects();
    invoke("UpdateRefelectionProbe", 0.5f);

    // The tag lookup replaces whatever the scene set in Player. It has to come before the health
    // lines and takePlayersWeapons, which both go through Player; without one they log a warning
    // and the level carries on.
    Player = world().findWithTag("Player");
    BulletCheatCounter = store().getInt("InfiniteBullets");
    HealthCheatCounter = store().getInt("InfiniteHealth");
    if (PlayerCharacter* character = Player ? Player->getComponent<PlayerCharacter>() : nullptr) {
        character->maxHealth = 1000.f;
        character->currentHealth = 1000.f;
        character->healthRecovery = 1000.f;
    } else {
        logWarning("gamecontroller on '", gameObject()->name(), "': no active object tagged \"Player\" with a ",
                   "PlayerCharacter; the player's health is left as it is");
    }

    takePlayersWeapons();

    // On a first run no slider value is stored yet, so 0.05 is written before the line below reads
    // it. Later runs keep what SliderButton saved.
    if (!store().hasKey("firstTime")) {
        store().setInt("firstTime", 1);
        store().setFloat("SliderValue", 0.05f);
    }
    if (Slider* s = slider.get()) s->setValue(store().getFloat("SliderValue"));

    const int preset = restoreStoredPreset();
    if (preset >= LowPreset && preset <= LowestPreset) setFarPlane(farPlaneOf(preset));
    restoreStoredSound();
    restoreStoredEffects();
    restoreStoredFrameRate();

    world().time().setTimeScale(1.f);
    // Set in both directions, because the pause belongs to the application and may still be on: a
    // restart from the pause menu begins its load with audio paused, and this line lets the sound
    // back in unless it is muted.
    setAudioPaused(store().getInt("sound") == 1);
}

void gamecontroller::takePlayersWeapons() {
    PlayerWeapons* weapons = Player ? Player->getComponent<PlayerWeapons>() : nullptr;
    if (!weapons) {
        logWarning("gamecontroller on '", gameObject()->name(), "': the player has no weapon inventory; ",
                   "weaponInventory stays as the scene set it and the rocket launcher is not marked owned");
        return;
    }
    // Redirected only once PlayerWeapons is known to be on the player, so a failed lookup cannot
    // replace a working holder from the scene. ChangeWeapon goes through this ref.
    weaponInventory = Player;
    weapons->markRocketLauncherOwned();
}

void gamecontroller::UpdateRefelectionProbe() {
    for (const Ref<ReflectionProbe>& probe : reflectionProbe)
        if (probe) probe->renderProbe();
}

// ---------------------------------------------------------------- pause and its menu

void gamecontroller::pause() {
    // Code 0 of PauseMenuButton undoes these steps. At scale 0 waits in game time stand still, so
    // an error line that is showing stays up until play resumes.
    buttonClick();
    setAllActive(ObjectsToOff, false);
    setAudioPaused(true);
    setActive(pauseMenuPanel, true);
    world().time().setTimeScale(0.f);
}

void gamecontroller::PauseMenuButton(int code) {
    logInfo("PRESSING");
    buttonClick();
    // 0 resumes, 1 restarts this level, 2 goes to the main menu, 3 opens the settings and 4 the
    // layout editor; other numbers only log and click. Codes 3 and 4 leave the time scale at 0, so
    // the level stays frozen behind the panel.
    switch (code) {
        case 0:
            world().time().setTimeScale(1.f);
            setActive(pauseMenuPanel, false);
            resumeAudioUnlessMuted();
            setActive(LanguagePanel, false);
            setAllActive(ObjectsToOff, true);
            break;
        case 1:
            // Time has to run before the load begins, because the loading routine waits in game
            // time and would hang at scale 0 with the loading screen up.
            world().time().setTimeScale(1.f);
            loadWithProgress(world().service<SceneManager>().activeSceneBuildIndex());
            break;
        case 2:
            world().time().setTimeScale(1.f);
            loadWithProgress(0);
            setAudioPaused(false);
            break;
        case 3:
            setActive(SettingsPanel, true);
            setActive(pauseMenuPanel, false);
            setActive(LanguagePanel, false);
            break;
        case 4:
            setActive(pauseMenuPanel, false);
            setActive(controllsPanel, true);
            setAllActive(controllMenuButtonsOff, false);
            // The HUD returns while the game is still frozen, so the player edits the real layout.
            // The draggable controls are also switched on one by one below, so that a control
            // hidden on its own account can be placed too.
            setAllActive(ObjectsToOff, true);
            for (const Ref<GameObject>& control : dragUiButtons) setDraggable(control.get(), true);
            setAllActive(dragUiButtons, true);
            break;
        default: break;
    }
}

void gamecontroller::ControllsButton(int code) {
    buttonClick();
    // Code 0 puts the controls back in their default places and stays in the editor. Code 1
    // returns to the pause menu by reversing code 4 of PauseMenuButton; time stays stopped
    // throughout.
    if (code == 0) {
        for (const Ref<GameObject>& control : dragUiButtons)
            if (DraggableControl* drag = dragHandleOf(control.get())) drag->RestoreToDefault();
        return;
    }
    if (code != 1) return;
    setActive(pauseMenuPanel, true);
    setActive(controllsPanel, false);
    setAllActive(controllMenuButtonsOff, true);
    setAllActive(ObjectsToOff, false);
    for (const Ref<GameObject>& control : dragUiButtons) setDraggable(control.get(), false);
}

DraggableControl* gamecontroller::dragHandleOf(GameObject* control) {
    if (!control) return nullptr;
    auto* drag = control->getComponent<DraggableControl>();
    if (!drag)
        logWarning("gamecontroller: draggable control '", control->name(),
                   "' has no drag handle; it can be neither moved nor put back");
    return drag;
}

// A control without a button is still draggable. While the layout editor has a control, a press
// moves it and does nothing else: the stick would spring back over the drag and a button would
// act on the paused level.
void gamecontroller::setDraggable(GameObject* control, bool draggable) {
    if (DraggableControl* drag = dragHandleOf(control)) drag->setDragging(draggable);
    if (!control) return;
    // These checks do not depend on the drag handle: a control without one still ignores presses
    // while the editor is open and accepts them again afterwards. Kinds of press the control lacks
    // are skipped.
    if (auto* press = control->getComponent<InputButton>()) press->setEnabled(!draggable);
    if (auto* press = control->getComponent<Button>()) press->setEnabled(!draggable);
    if (auto* press = control->getComponent<Joystick>()) press->setEnabled(!draggable);
}

// ---------------------------------------------------------------- game over

void gamecontroller::GameOverOnDeath() { invoke("GameOver", 3.f); }

void gamecontroller::GameOver() {
    // Reached three seconds after GameOverOnDeath, or by a direct call. Unlike pause and
    // LevelClear, it leaves the audio running.
    setAllActive(ObjectsToOff, false);
    setActive(gameoverPanel, true);
    world().time().setTimeScale(0.f);
}

void gamecontroller::GameOverbutton(int code) {
    buttonClick();
    // 1 restarts the level, 2 goes to the menu at build index 0. Any other code returns before
    // time is released, so the panel stays up over a frozen level.
    if (code != 1 && code != 2) return;
    world().time().setTimeScale(1.f);
    const int target = code == 1 ? world().service<SceneManager>().activeSceneBuildIndex() : 0;
    loadWithProgress(target);
    setAudioPaused(false);
}

// ---------------------------------------------------------------- level clear

void gamecontroller::LevelClear() {
    const int index = world().service<SceneManager>().activeSceneBuildIndex();
    const int next = index + 1;
    logInfo(next);
    // The unlock is a preference whose key is the next build index as text: clearing the level at
    // index 3 stores "4" as 1. A negative index is kept out, since -1 would write the key "0". The
    // scene count is not consulted, so the last level stores a key as well.
    if (index >= 0) {
        store().setInt(std::to_string(next), 1);
    } else {
        logWarning("gamecontroller on '", gameObject()->name(),
                   "': this level is not in the build order, so no next level is unlocked");
    }
    setAllActive(ObjectsToOff, false);
    setActive(LevelClearPanel, true);
    if (isLevel3) NativeReviewRequest::RequestReview(world());
    world().time().setTimeScale(0.f);
    setAudioPaused(true);
}

void gamecontroller::LevelClearButton(int code) {
    buttonClick();
    SceneManager& scenes = world().service<SceneManager>();
    const int index = scenes.activeSceneBuildIndex();
    switch (code) {
        case 0: {
            setActive(LevelClearPanel, false);
            resumeAudioUnlessMuted();
            world().time().setTimeScale(1.f);
            // With six scenes in the build, index 4 leads to 5, while index 5 gives 6, which
            // reaches the count and becomes 0. An index of -1 also comes to 0.
            int next = index + 1;
            // After the last level there is no scene to go on to: back to the menu.
            if (next >= scenes.sceneCountInBuild()) {
                logInfo("gamecontroller: build index ", index, " is the last level; going back to the main menu");
                next = 0;
            }
            loadWithProgress(next);
            break;
        }
        case 1:
            world().time().setTimeScale(1.f);
            loadWithProgress(index);
            break;
        case 2:
            world().time().setTimeScale(1.f);
            loadWithProgress(0);
            setAudioPaused(false);
            break;
        default: break;
    }
}

void gamecontroller::MissionComplete() {
    buttonClick();
    world().time().setTimeScale(1.f);
    world().service<SceneManager>().loadScene("MainMenu");
}

void gamecontroller::loadWithProgress(int buildIndex) {
    // Callers must have set the time scale to 1. The routine is only started here and the scene
    // changes later, so a caller's next lines, such as resuming the audio, still run in the old
    // level. The bar's object is switched on separately in case it is inactive itself.
    setActive(LoadingScreen, true);
    if (Slider* bar = ProgressBar.get()) bar->gameObject()->setActive(true);
    startRoutine(LoadWithProgress::run(*this, buildIndex, {ProgressBar, false}, ao_));
}

// ---------------------------------------------------------------- HUD entry points

void gamecontroller::UpdateLevelTimer(float seconds) {
    if (Text* label = text.get()) label->text = "time " + TimeLabel::minutesSeconds(seconds);
}

std::string gamecontroller::levelClock() const {
    // The label is the only place where this class keeps the time, so the clock is read back from
    // it; without a label the result is an empty string.
    const Text* label = text.get();
    return label ? label->plainText() : std::string();
}

// Freezes the level and nothing else: no panel opens and the audio is left alone. The inner time()
// is the world's clock, not this method.
void gamecontroller::time() { world().time().setTimeScale(0.f); }

// The door the player stands at registered itself in Door; the button presses it.
void gamecontroller::OpenDoor() {
    GameObject* door = Door.get();
    // Having no door registered is an ordinary case, so the press passes silently; only a
    // registered object of the wrong kind is logged. Interact follows the same rule.
    if (!door) return;
    if (auto* opener = door->getComponent<ButtonOpenedDoor>()) opener->OpenOnButton();
    else logWarning("gamecontroller on '", gameObject()->name(), "': the registered door '", door->name(),
                    "' is no door; the open button does nothing");
}

// An objective trigger registered the interaction in reach in touchButton.
void gamecontroller::Interact() {
    GameObject* button = touchButton.get();
    if (!button) return;
    if (auto* press = button->getComponent<InteractButton>()) press->buttonPress();
    else logWarning("gamecontroller on '", gameObject()->name(), "': the registered interaction '", button->name(),
                    "' has no touch button; the interact button does nothing");
}

void gamecontroller::ChangeWeapon() {
    GameObject* holder = weaponInventory.get();
    // The pointer is null both without a holder and with a holder that lacks PlayerWeapons; the
    // two else branches separate these so that the log names the actual cause.
    if (auto* weapons = holder ? holder->getComponent<PlayerWeapons>() : nullptr) weapons->PickWeapon();
    else if (holder)
        logWarning("gamecontroller on '", gameObject()->name(), "': weaponInventory '", holder->name(),
                   "' has no weapon inventory; the weapon stays as it is");
    else logWarning("gamecontroller on '", gameObject()->name(), "': weaponInventory is not set; the weapon stays as it is");
}

void gamecontroller::camChange() {
    if (CameraSwap* swap = Player ? Player->getComponent<CameraSwap>() : nullptr) swap->Swap();
    else logWarning("gamecontroller on '", gameObject()->name(), "': the player has no CameraSwap; the view stays as it is");
}

// Pulls the far plane in to one unit, which cuts away nearly the whole view; CamFarClipCheck
// brings back the distance of the stored preset.
void gamecontroller::CamFarChange() { setFarPlane(1.f); }

void gamecontroller::testButton() { logInfo("PRESSING"); }

void gamecontroller::showErrorLine(const std::string& message) {
    setActive(errorLinee, true);
    Text* line = errorLine.get();
    if (!line) return;
    line->text = message;
    // An earlier fade leaves alpha at 0, so it must be raised again for each message. Fades do not
    // cancel one another: a message at 0 s and another at 1.5 s are both hidden at 2 s.
    if (auto* group = line->gameObject()->getComponent<CanvasGroup>()) group->alpha = 1.f;
    startRoutine(fadeErrorLine());
}

Routine gamecontroller::fadeErrorLine() {
    co_await WaitForSeconds{2.f};
    // The ref is resolved again after the wait, since the label may have gone in the meantime. The
    // line turns transparent in one step and its object stays active.
    if (Text* line = errorLine.get())
        if (auto* group = line->gameObject()->getComponent<CanvasGroup>()) group->alpha = 0.f;
}

// ---------------------------------------------------------------- the level's settings

void gamecontroller::presetChosen(int preset) {
    // Medium and High turn colour grading on, show the marked objects and see 400 units far. Low
    // and Lowest do the opposite, with 100 and 35 units. The marker list is filled one second
    // after start.
    const bool rich = preset == MediumPreset || preset == HighPreset;
    showColorGrading(rich);
    // Written as ::gloam::Low because inside this class plain Low names the method and hides the
    // type.
    for (const Ref<::gloam::Low>& marker : ObjectsToDisableAtLowSettings)
        if (marker) marker->gameObject()->setActive(rich);
    setFarPlane(farPlaneOf(preset));
}

void gamecontroller::Low() {
    // Low, Medium and High only choose which of the three objects shows; they neither store a
    // preset nor touch the cameras.
    setActive(low, true);
    setActive(medium, false);
    setActive(high, false);
}

void gamecontroller::Medium() {
    setActive(low, false);
    setActive(medium, true);
    setActive(high, false);
}

void gamecontroller::High() {
    setActive(low, false);
    setActive(medium, false);
    setActive(high, true);
}

void gamecontroller::getAllLowSettingsObjects() {
    // Clearing first keeps a repeated call from doubling the entries. The refs are kept because
    // later calls must also reach objects that have been switched off, to show them again.
    ObjectsToDisableAtLowSettings.clear();
    for (::gloam::Low* marker : world().findObjectsOfType<::gloam::Low>())
        ObjectsToDisableAtLowSettings.emplace_back(marker);
    ObjectsToDisableAtPotatoSettings.clear();
    for (Potato* marker : world().findObjectsOfType<Potato>()) ObjectsToDisableAtPotatoSettings.emplace_back(marker);
}

void gamecontroller::CheckSettings() {
    const int preset = store().getInt("QualitySettings");
    if (preset < LowPreset || preset > LowestPreset) return;
    // Medium and High show both groups, Low hides the first and keeps the second, and Lowest hides
    // both. A stored number outside the presets has already returned, leaving the objects as the
    // scene has them.
    const bool lowShown = preset == MediumPreset || preset == HighPreset;
    const bool potatoShown = preset != LowestPreset;
    for (const Ref<::gloam::Low>& marker : ObjectsToDisableAtLowSettings)
        if (marker) marker->gameObject()->setActive(lowShown);
    for (const Ref<Potato>& marker : ObjectsToDisableAtPotatoSettings)
        if (marker) marker->gameObject()->setActive(potatoShown);
}

void gamecontroller::CamFarClipCheck() { setFarPlane(farPlaneOf(store().getInt("QualitySettings"))); }

void gamecontroller::setFarPlane(float distance) {
    // One camera sits on the object of the post-processing layer, the other is FpsCam. Both get
    // the same distance, so neither cuts off what the other still draws; a missing one is skipped.
    if (PostProcessLayer* layer = postProcessingBehaviourCam.get())
        if (auto* camera = layer->gameObject()->getComponent<Camera>()) camera->farClipPlane = distance;
    if (Camera* camera = FpsCam.get()) camera->farClipPlane = distance;
}

void gamecontroller::PostProcesson() {
    // The flag starts false and flips even without a camera. The first press therefore enables the
    // layer whatever state the scene gave it, and the second disables it.
    PostProcess_ = !PostProcess_;
    if (GameObject* camera = PPCamera.get())
        if (auto* layer = camera->getComponent<PostProcessLayer>()) layer->setEnabled(PostProcess_);
}

void gamecontroller::SliderButton() {
    // start reads this key back, so the position carries over to the next level.
    if (Slider* s = slider.get()) store().setFloat("SliderValue", s->value());
}

}  // namespace gloam
