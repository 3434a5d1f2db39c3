// The level controller driven through a real level scene and its buttons: bringing the level
// up, pause and resume, game over, level clear and the next level, the control-layout editor
// and the HUD timer.

#include <gtest/gtest.h>

#include <string>

#include "inventory/WeaponInventory.h"
#include "level/TimeLabel.h"
#include "platform/input/Input.h"
#include "platform/input/InputButton.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestWorld.h"
#include "world/DragUi.h"

namespace {

using namespace platform;
using game_test::LevelTestWorld;

// Opens levels by build index, drives the controller through its buttons, its methods and the
// player's position, and reads back panels, time scale, audio, store and active scene. A frame is
// 0.02 s, so 50 frames make one second of game time, and the frame counts below rest on that. The
// store outlives an open(), so a test that opens several levels carries its keys from one to the
// next. Pause, game over and level clear all set the time scale to 0, so frames run after them
// pass no game time until a button sets it going again.
class GameControllerTest : public LevelTestWorld {};

TEST_F(GameControllerTest, BringsTheLevelUp) {
    open(2);
    EXPECT_NE(scenes.loadedScene("Level2Content"), nullptr);
    EXPECT_EQ(scenes.activeScene()->name, "Level2") << "the controller's scene stays active";
    EXPECT_EQ(controller().Player.get(), object("Player"));
    EXPECT_EQ(player().maxHealth, 1000.f);
    EXPECT_EQ(player().currentHealth, 1000.f);
    EXPECT_EQ(player().healthRecovery, 1000.f);
    EXPECT_EQ(controller().weaponInventory.get(), object("Player"));
    EXPECT_TRUE(component<gloam::WeaponInventory>("Player")->Hasrpg) << "the level starts with the rocket launcher owned";
    // With nothing stored beforehand this counts as a first run: the controller sets the firstTime
    // flag and writes the default 0.05 for the slider. The flag is what keeps a later start from
    // writing the default over a value the player chose.
    EXPECT_EQ(store().getInt("firstTime"), 1);
    EXPECT_FLOAT_EQ(store().getFloat("SliderValue"), 0.05f);
    EXPECT_FLOAT_EQ(component<Slider>("Sensitivity Slider")->value(), 0.05f);

    // The level was created in the first frame (0.02 s): its canvases come on 0.1 s later.
    auto* levelProbe = component<ReflectionProbe>("Reflection Probe");
    auto* exitProbe = component<ReflectionProbe>("Exit Probe");
    // open() returns with 0.04 s on the clock, so three frames reach 0.10 s, just short of 0.02 +
    // 0.1 = 0.12 s. The next frame lands on it.
    frames(3);  // 0.10 s
    EXPECT_FALSE(shown("HUD Canvas"));
    EXPECT_FALSE(shown("Aim Canvas"));
    frames(1);  // 0.12 s
    EXPECT_TRUE(shown("HUD Canvas"));
    EXPECT_TRUE(shown("Aim Canvas"));
    // The content started at 0.04 s: its probe rendered then (Reflection) and again 0.2 s later
    // (ReflectionUpdate).
    frames(5);  // 0.22 s
    EXPECT_EQ(exitProbe->renderCount(), 1);
    frames(1);  // 0.24 s
    EXPECT_EQ(exitProbe->renderCount(), 2);
    // The level's own probes render 0.5 s after its start.
    frames(13);  // 0.50 s
    EXPECT_EQ(levelProbe->renderCount(), 0);
    frames(1);  // 0.52 s
    EXPECT_EQ(levelProbe->renderCount(), 1);

    // A later start leaves the slider's stored value alone.
    component<Slider>("Sensitivity Slider")->setValue(0.08f);
    open(2);
    EXPECT_FLOAT_EQ(component<Slider>("Sensitivity Slider")->value(), 0.08f);
}

TEST_F(GameControllerTest, PauseFreezesTimeAndHidesTheHudAndResumeHonoursTheSoundSetting) {
    // The stored value reads backwards from what one might expect: 0 is sound on and 1 is sound
    // off. Both values are run because resume must undo the pause's silence for 0 and keep it for
    // 1.
    for (const int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        store().setInt("sound", sound);
        open(2);
        frames(5);
        ASSERT_TRUE(hudShown());
        EXPECT_EQ(app().audioPaused(), sound == 1);

        press("Pause Button");
        EXPECT_EQ(world.time().timeScale(), 0.f);
        EXPECT_TRUE(hudHidden());
        EXPECT_TRUE(shown("Pause Menu"));
        EXPECT_TRUE(app().audioPaused());
        // Exact equality is right here, since at time scale 0 each frame adds nothing at all. At
        // scale 1 the same 20 frames would add 0.4 s.
        const double before = world.time().time();
        frames(20);
        EXPECT_EQ(world.time().time(), before) << "no game time passes while paused";

        press("Pause Resume");
        EXPECT_EQ(world.time().timeScale(), 1.f);
        EXPECT_FALSE(shown("Pause Menu"));
        EXPECT_TRUE(hudShown());
        EXPECT_EQ(app().audioPaused(), sound == 1) << "sound off keeps audio paused";
        EXPECT_TRUE(log.contains("PRESSING"));
    }
}

TEST_F(GameControllerTest, GameOverComesThreeSecondsOfGameTimeAfterTheDeath) {
    open(2);
    frames(5);
    kill();
    // 149 frames are 2.98 s, one short of the limit; the 150th makes 3.00 s and brings the panel
    // up.
    frames(149);
    EXPECT_FALSE(shown("Game Over Panel"));
    frames(1);
    EXPECT_TRUE(shown("Game Over Panel"));
    EXPECT_TRUE(hudHidden());
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_FALSE(app().audioPaused()) << "the game-over panel leaves the sound running";

    // A pause in between holds the countdown.
    open(2);
    frames(5);
    kill();
    // The 50 frames before the pause and the 99 after it add up to the same 149 as above. The 300
    // paused frames would be 6 s at normal speed, long enough to end the countdown if it ran on
    // real time.
    frames(50);
    press("Pause Button");
    frames(300);
    press("Pause Resume");
    frames(99);
    EXPECT_FALSE(shown("Game Over Panel"));
    frames(1);
    EXPECT_TRUE(shown("Game Over Panel"));
}

TEST_F(GameControllerTest, GameOverButtonsLoadTheLevelOrTheMenuAndIgnoreOtherCodes) {
    open(3);
    frames(5);
    controller().GameOver();
    controller().GameOverbutton(0);
    frames(100);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 3) << "code 0 does nothing";
    // Retry loads the same build index again, so the index cannot tell a reloaded level from the
    // old one. The controller object can: it is a different one once the scene has been replaced.
    GameObject* before = object("Game Controller");
    press("Retry");
    EXPECT_TRUE(shown("Loading Screen"));
    ASSERT_TRUE(replaced(before));
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 3);
    EXPECT_FALSE(shown("Game Over Panel"));
    controller().GameOver();
    press("Game Over Main Menu");
    ASSERT_TRUE(reach(0));
    EXPECT_FALSE(app().audioPaused());
}

TEST_F(GameControllerTest, LevelClearStoresTheNextLevelsKey) {
    open(4);
    frames(5);
    walkIntoClearZone();
    EXPECT_TRUE(shown("Level Clear Panel"));
    // The key is the build index of the following level written as text: clearing level 4 stores
    // "5". The loop after it checks that the neighbouring keys are not even created, as opposed to
    // being stored as 0.
    EXPECT_EQ(store().getInt("5"), 1);
    for (const char* key : {"2", "3", "4", "6"}) EXPECT_FALSE(store().hasKey(key)) << key;
    EXPECT_TRUE(hudHidden());
    EXPECT_EQ(world.time().timeScale(), 0.f);
    EXPECT_TRUE(app().audioPaused());
    EXPECT_EQ(app().reviewRequests(), 0);

    // Only the level marked isLevel3 asks for the review prompt.
    open(3);
    controller().LevelClear();
    EXPECT_EQ(store().getInt("4"), 1);
    EXPECT_EQ(app().reviewRequests(), 1);
}

TEST_F(GameControllerTest, LevelClearButtonsGoOnEvenThoughTimeStoodStill) {
    open(4);
    frames(5);
    walkIntoClearZone();
    // Level clear has left the time scale at 0, so a load that waited on game time would never
    // finish. Reaching scene 5 shows that the way on does not depend on it.
    press("Next Level");
    EXPECT_FALSE(shown("Level Clear Panel"));
    EXPECT_FALSE(app().audioPaused());
    ASSERT_TRUE(reach(5));

    // The last level has no scene after it: its next-level button returns to the menu.
    frames(5);
    walkIntoClearZone();
    EXPECT_EQ(store().getInt("6"), 1) << "the key is stored even after the last level";
    // Level 5 is the last in the build order, so there is no index 6 to load and the button falls
    // back to index 0, the menu. The unlock key is written when the level is cleared, before any
    // button is pressed, so "6" exists all the same.
    press("Next Level");
    ASSERT_TRUE(reach(0));
    EXPECT_EQ(scenes.activeScene()->name, "MainMenu");

    // With sound off the next-level button leaves audio paused, and so does replay, which
    // reloads the level.
    store().setInt("sound", 1);
    open(2);
    controller().LevelClear();
    press("Next Level");
    EXPECT_TRUE(app().audioPaused());
    ASSERT_TRUE(reach(3));
    open(2);
    controller().LevelClear();
    // Replay stays on index 2, so the old controller is remembered here to prove that the scene
    // really was loaded again.
    GameObject* before = object("Game Controller");
    press("Replay");
    ASSERT_TRUE(replaced(before));
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 2);
    EXPECT_FALSE(shown("Level Clear Panel"));
    EXPECT_TRUE(app().audioPaused());
}

TEST_F(GameControllerTest, ControlLayoutEditorShowsTheHudAndDoneReturnsToThePauseMenu) {
    open(2);
    frames(5);
    press("Pause Button");
    press("Pause Controls");
    EXPECT_TRUE(shown("Controls Panel"));
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_TRUE(hudShown());
    EXPECT_FALSE(shown("Pause Button"));
    EXPECT_EQ(world.time().timeScale(), 0.f);
    // In the editor a press moves a control and does nothing else.
    auto pressHandlersOn = [&](bool on) {
        // The two sets of components are opposites: while the editor is open the DragUi parts are
        // enabled and the stick, fire and weapon handlers are disabled, and Done swaps them back.
        // Were both enabled, dragging the fire button would also fire.
        EXPECT_EQ(component<gloam::DragUi>("Joystick")->enabled(), !on);
        EXPECT_EQ(component<Joystick>("Joystick")->enabled(), on);
        EXPECT_EQ(component<InputButton>("Fire Button")->enabled(), on);
        EXPECT_EQ(component<Button>("Weapon Button")->enabled(), on);
        EXPECT_EQ(component<gloam::DragUi>("Weapon Button")->enabled(), !on);
    };
    pressHandlersOn(false);
    // The editor's shade lets a finger reach the controls under it.
    auto* stick = component<RectTransform>("Joystick");
    const glm::vec2 rest = stick->anchoredPosition;
    // Touches are given in screen coordinates while the rect is in canvas ones, so the stick's
    // centre is converted before the finger is put on it.
    const glm::vec2 from = stick->canvas()->canvasToScreen(stick->rect().center());
    world.service<Input>().beginTouch(7, from);
    // Begin, move and end each get a frame of their own, so the UI sees a press, then a drag, then
    // a release. These frames run at time scale 0, which shows that dragging works in a paused
    // game.
    frames(1);
    world.service<Input>().moveTouch(7, from + glm::vec2(120.f, 80.f));
    frames(1);
    world.service<Input>().endTouch(7, from + glm::vec2(120.f, 80.f));
    frames(1);
    EXPECT_NE(stick->anchoredPosition, rest) << "the drag moved the stick";

    press("Controls Reset");
    EXPECT_EQ(stick->anchoredPosition, rest);
    EXPECT_TRUE(shown("Controls Panel")) << "reset keeps the editor open";

    press("Controls Done");
    EXPECT_TRUE(shown("Pause Menu"));
    EXPECT_FALSE(shown("Controls Panel"));
    EXPECT_TRUE(hudHidden());
    EXPECT_TRUE(shown("Pause Button"));
    pressHandlersOn(true);
    EXPECT_FALSE(log.contains("has no drag handle", LogLevel::Warning));
}

TEST_F(GameControllerTest, PauseMenuRestartAndMainMenu) {
    store().setInt("sound", 0);
    open(2);
    frames(5);
    press("Pause Button");
    // Taken before the press, because restart returns to the same build index and only a new
    // controller object proves the reload.
    GameObject* before = object("Game Controller");
    press("Pause Restart");
    EXPECT_TRUE(shown("Loading Screen"));
    EXPECT_TRUE(shown("Progress Bar"));
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_TRUE(app().audioPaused()) << "restart leaves audio paused until the level starts";
    ASSERT_TRUE(replaced(before));
    frames(1);
    EXPECT_EQ(scenes.activeSceneBuildIndex(), 2);
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_FALSE(app().audioPaused());

    frames(5);
    press("Pause Button");
    // Opened by hand so that there is something to hide: opening the settings must close a
    // language panel left open from before.
    object("Language Panel")->setActive(true);
    press("Pause Settings");
    EXPECT_TRUE(shown("Settings Panel"));
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_FALSE(shown("Language Panel"));
    press("Settings Close");
    press("Pause Main Menu");
    EXPECT_FALSE(app().audioPaused());
    ASSERT_TRUE(reach(0));

    open(2);
    controller().PauseMenuButton(7);
    EXPECT_FALSE(shown("Loading Screen")) << "other codes do nothing";
}

TEST_F(GameControllerTest, MissionCompleteGoesStraightToTheMenu) {
    open(5);
    // time() freezes the game first, so the check after MissionComplete shows that it restores the
    // scale itself. The menu is then active after a single frame, with no loading screen to wait
    // for.
    controller().time();
    EXPECT_EQ(world.time().timeScale(), 0.f);
    controller().MissionComplete();
    EXPECT_EQ(world.time().timeScale(), 1.f);
    frames(1);
    EXPECT_EQ(scenes.activeScene()->name, "MainMenu");
}

TEST_F(GameControllerTest, TimerLabel) {
    open(2);
    struct Case {
        float seconds;
        const char* label;
    };
    for (const Case& c : {Case{75.6f, "time 01:16"}, Case{59.6f, "time 01:00"}, Case{0.f, "time 00:00"},
                          Case{62.5f, "time 01:02"}, Case{63.5f, "time 01:04"}, Case{6000.f, "time 100:00"}}) {
        // The seconds are rounded before they are split into minutes: 59.6 becomes 60 and shows as
        // 01:00, not 00:60. Halves go to the even number, so 62.5 gives 62 but 63.5 gives 64.
        // Minutes are not wrapped into hours, so 6000 s reads 100:00.
        controller().UpdateLevelTimer(c.seconds);
        EXPECT_EQ(ui.text("Timer"), c.label) << c.seconds;
    }
    EXPECT_EQ(gloam::TimeLabel::minutesSeconds(59.4f), "00:59");
}

// The HUD timer counts the game time spent in the level; a pause stops it where it stood.
TEST_F(GameControllerTest, TimerCountsGameTimeAndStandsStillWhilePaused) {
    open(2);
    frames(5);
    ASSERT_EQ(ui.text("Timer"), "time 00:00");
    frames(70);  // 1.5 s in the level
    EXPECT_EQ(ui.text("Timer"), "time 00:02");
    press("Pause Button");
    frames(200);
    EXPECT_EQ(ui.text("Timer"), "time 00:02");
    press("Pause Resume");
    frames(3000);  // another 60 s
    EXPECT_EQ(ui.text("Timer"), "time 01:02");
}

// The HUD's buttons take a tap (nothing lies over them), and Escape steps back out of the panels
// one at a time, then pauses again.
TEST_F(GameControllerTest, TheHudTakesTapsAndEscapeStepsBackThroughThePanels) {
    open(2);
    // Ten frames take the clock well past 0.12 s, when the HUD canvas is switched on; before that
    // there is no button on screen to tap.
    frames(10);
    ASSERT_TRUE(ui.tap("Pause Button"));
    EXPECT_TRUE(shown("Pause Menu"));
    ASSERT_TRUE(ui.tap("Pause Settings"));
    EXPECT_TRUE(shown("Settings Panel"));
    auto escape = [&] {
        // Press and release each get a frame, so that every call counts as a new press and steps
        // back one panel only.
        world.service<Input>().pressButton("Pause");
        frames(1);
        world.service<Input>().releaseButton("Pause");
        frames(1);
    };
    escape();
    EXPECT_FALSE(shown("Settings Panel"));
    EXPECT_TRUE(shown("Pause Menu"));
    escape();
    EXPECT_FALSE(shown("Pause Menu"));
    EXPECT_EQ(world.time().timeScale(), 1.f);
    escape();
    EXPECT_TRUE(shown("Pause Menu"));
    EXPECT_EQ(world.time().timeScale(), 0.f);
}

TEST_F(GameControllerTest, ErrorLineShowsForTwoSecondsOfGameTime) {
    open(2);
    controller().showErrorLine("YOU MUST SELECT AN ITEM");
    auto* group = component<CanvasGroup>("Error Line");
    EXPECT_TRUE(shown("Error Line"));
    EXPECT_EQ(ui.text("Error Line"), "YOU MUST SELECT AN ITEM");
    EXPECT_EQ(group->alpha, 1.f);
    // 99 frames are 1.98 s; the hundredth completes the two seconds and drops the alpha to 0.
    frames(99);
    EXPECT_EQ(group->alpha, 1.f);
    frames(1);
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_TRUE(shown("Error Line")) << "the line stays, invisible";
}

}  // namespace
