// The game's own touch components: taps on 3D objects by the extra fingers, tappable objects,
// the swipe-turned display object, and the drag handles of the control-layout editor.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "level/gamecontroller.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/input/InputButton.h"
#include "platform/ui/Button.h"
#include "tests/world/TouchWorld.h"
#include "world/DragUi.h"
#include "world/OnTouchDown.h"
#include "world/RotateWithSwipe.h"
#include "world/TouchButton.h"
#include "world/UIbuttonThreshold.h"

namespace world_test {

// Counts the "OnMouseDown" messages its object receives.
class TapCounter : public platform::Component {
public:
    int taps = 0;
    void OnMouseDown() { ++taps; }
};
// Messages find their method by its registered name; without this entry the taps would never be
// counted.
GLOAM_COMPONENT(TapCounter, platform::Component) { t.method("OnMouseDown", &TapCounter::OnMouseDown); }

namespace {

using namespace platform;

// Where a world point in front of the fixture's camera shows on the screen.
glm::vec2 screenPointOf(const glm::vec3& p) {
    // This holds for a camera at the origin looking along +z with a 90 degree vertical view, where
    // y / z = 1 is the top edge; p.z must be above zero. For (2, 0, 5) the point lies a fifth of
    // the screen's height right of the centre, at mid height.
    const float aspect = kScreen.x / kScreen.y;
    const glm::vec2 ndc(p.x / p.z / aspect, p.y / p.z);
    return (ndc + 1.f) * 0.5f * kScreen;
}

class OnTouchDownTest : public ::testing::Test {
protected:
    // The three boxes stand at depth 10 with x at -3, 0 and 3, far enough apart that each touch
    // point meets just one of them. The points are worked out from the boxes' real positions, so
    // moving a box moves its touch point too.
    OnTouchDownTest() {
        world.world.createObject("Touch Relay")->addComponent<gloam::OnTouchDown>();
        for (int i = 0; i < 3; ++i) {
            GameObject* g = world.box("Target " + std::to_string(i), 10.f, -3.f + 3.f * float(i));
            target[i] = g->addComponent<TapCounter>();
            at[i] = screenPointOf(g->transform()->position());
        }
    }
    TouchWorld world;
    TapCounter* target[3] = {};
    glm::vec2 at[3];
};

// The finger lands on a target and lifts again, with a spare frame afterwards, so a tap sent on
// the press, on the lift or a frame late would be counted.
TEST_F(OnTouchDownTest, ASingleFingerNeverTaps) {
    world.input.beginTouch(0, at[1]);
    world.frame();
    world.input.endTouch(0, at[1]);
    world.frame();
    world.frame();
    EXPECT_EQ(target[1]->taps, 0) << "the first finger belongs to the on-screen controls";
}

TEST_F(OnTouchDownTest, ExtraFingersTapInTheFrameTheyBeginOnly) {
    world.input.beginTouch(0, at[0]);
    world.frame();
    world.input.beginTouch(1, at[1]);
    world.input.beginTouch(2, at[2]);
    world.frame();
    EXPECT_EQ(target[0]->taps, 0) << "the first touch is never relayed";
    EXPECT_EQ(target[1]->taps, 1);
    EXPECT_EQ(target[2]->taps, 1);

    // Held, moved and lifted fingers send nothing more.
    world.input.moveTouch(1, at[0]);
    // Finger 1 now rests on target 0, whose count must stay at 0: a tap comes from a touch
    // beginning on an object, not from one sliding onto it.
    world.frame();
    world.input.endTouch(2, at[2]);
    world.frame();
    world.frame();
    EXPECT_EQ(target[0]->taps, 0);
    EXPECT_EQ(target[1]->taps, 1);
    EXPECT_EQ(target[2]->taps, 1);

    // A new second finger taps again, while the first is still down.
    world.input.beginTouch(2, at[2]);
    world.frame();
    EXPECT_EQ(target[2]->taps, 2);
}

// All three touches begin in the same frame, so having been down earlier cannot be what marks the
// first finger; finger 0 is left out all the same.
TEST_F(OnTouchDownTest, TheFirstFingerIsNotRelayedEvenWhenItLandsWithOthers) {
    for (int i = 0; i < 3; ++i) world.input.beginTouch(i, at[i]);
    world.frame();
    EXPECT_EQ(target[0]->taps, 0);
    EXPECT_EQ(target[1]->taps, 1);
    EXPECT_EQ(target[2]->taps, 1);
}

TEST_F(OnTouchDownTest, ATouchOnEmptySpaceSendsNothing) {
    // The first finger rests on a target, so a relay that used the wrong touch would show up as a
    // count here.
    world.input.beginTouch(0, at[1]);
    world.frame();
    world.input.beginTouch(1, {10.f, 1070.f});  // top-left corner: nothing there
    world.frame();
    for (TapCounter* t : target) EXPECT_EQ(t->taps, 0);
}

// The first finger is there only to make the second an extra one. Its touch point is over a
// target, but without the camera the tap cannot be traced into the scene, so it is reported and
// dropped.
TEST_F(OnTouchDownTest, WithoutAMainCameraATapIsLoggedAndReachesNothing) {
    world.world.find("Main Camera")->setActive(false);
    LogCapture log;
    world.input.beginTouch(0, at[0]);
    world.frame();
    world.input.beginTouch(1, at[1]);
    world.frame();
    EXPECT_EQ(target[1]->taps, 0);
    EXPECT_TRUE(log.contains("MainCamera"));
}

class TouchButtonTest : public ::testing::Test {
protected:
    // The lever is straight ahead and the crate two units to its right at the same depth. The
    // crate gives a press that begins elsewhere a real collider to begin on, rather than empty
    // space.
    TouchButtonTest() {
        GameObject* g = world.box("Lever", 5.f);
        button = g->addComponent<gloam::TouchButton>();
        button->OnButtonPress.addListener([this](const Arg&) { ++presses; });
        world.box("Crate", 5.f, 2.f);
        onButton = screenPointOf({0.f, 0.f, 5.f});
        offButton = screenPointOf({2.f, 0.f, 5.f});
    }
    TouchWorld world;
    gloam::TouchButton* button = nullptr;
    int presses = 0;
    glm::vec2 onButton, offButton;
};

// Only the place where the press began counts: the finger has slid over to the crate when it
// lifts, and the lever still fires. The second frame after the lift would show a double press.
TEST_F(TouchButtonTest, FiresWhenAPressThatBeganOnItIsLifted) {
    world.input.beginTouch(0, onButton);
    world.frame();
    world.frame();
    EXPECT_EQ(presses, 0) << "not while the finger is down";
    world.input.moveTouch(0, offButton);
    world.input.endTouch(0, offButton);
    world.frame();
    world.frame();
    EXPECT_EQ(presses, 1);
}

TEST_F(TouchButtonTest, PressesThatBeganElsewhereOrWereCancelledDoNothing) {
    world.input.beginTouch(0, offButton);
    world.frame();
    world.input.moveTouch(0, onButton);
    world.input.endTouch(0, onButton);
    world.frame();
    world.frame();
    EXPECT_EQ(presses, 0) << "began on another collider";

    // This touch does begin on the lever, so the cancel is the sole reason it must not fire. The
    // count is not reset in between and stays at 0.
    world.input.beginTouch(1, onButton);
    world.frame();
    world.input.cancelTouch(1);
    world.frame();
    world.frame();
    EXPECT_EQ(presses, 0) << "a cancelled touch was never lifted";
}

// Interact needs no finger and no frame. With no object registered it does nothing; otherwise it
// finds the TouchButton on the registered object and runs its actions at once.
TEST_F(TouchButtonTest, InteractPressesTheRegisteredButton) {
    auto* controller = world.world.createObject("Game Controller")->addComponent<gloam::gamecontroller>();
    controller->Interact();
    EXPECT_EQ(presses, 0) << "no button registered yet";
    controller->touchButton = button->gameObject();
    controller->Interact();
    EXPECT_EQ(presses, 1);
}

// The object's heading (its forward's angle from +z towards +x), in degrees.
float heading(const Transform& t) {
    // Facing +z gives 0, +x gives 90 and -x gives -90. The result jumps by 360 degrees when the
    // object faces straight back, so differences are only meaningful away from there.
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(RotateWithSwipeTest, ActivationFacesFortyFiveDegreesWithNoTilt) {
    TouchWorld world;
    GameObject* g = world.world.createObject("Display");
    // A tilted start shows that activation replaces the whole rotation rather than just the turn
    // about the vertical.
    g->transform()->setEulerAngles({30.f, 200.f, 10.f});
    g->addComponent<gloam::RotateWithSwipe>()->speed = 100.f;
    world.frame();
    EXPECT_NEAR(heading(*g->transform()), 45.f, 1e-3f);
    EXPECT_NEAR(g->transform()->up().y, 1.f, 1e-5f);

    // The swipe first turns the object away from 45 degrees. No frame runs between the
    // reactivation and the check, so the reset has to happen in the activation itself.
    world.input.addAxisDelta("Mouse X2", 1.f);
    world.frame();
    g->setActive(false);
    g->setActive(true);
    EXPECT_NEAR(heading(*g->transform()), 45.f, 1e-3f) << "reset on every activation";
}

// Both cases swipe at 0.5 for half a second at speed 40, so the heading falls by 40 * 0.5 * 0.5 =
// 10 degrees, from 45 to 35, however the time is cut into frames.
TEST(RotateWithSwipeTest, ASwipeRightTurnsAnticlockwiseFromAboveAtAFrameRateFreeRate) {
    struct Case {
        float frame;
        int frames;
    };
    // Half a second either way: 30 short frames or 5 long ones.
    for (const Case c : {Case{1.f / 60.f, 30}, Case{0.1f, 5}}) {
        TouchWorld world;
        GameObject* g = world.world.createObject("Display");
        g->addComponent<gloam::RotateWithSwipe>()->speed = 40.f;
        // The activation's turn to 45 degrees must be over before the starting heading is read.
        world.world.tick(c.frame);
        const float start = heading(*g->transform());
        for (int i = 0; i < c.frames; ++i) {
            world.input.setAxis("Mouse X2", 0.5f);
            world.world.tick(c.frame);
        }
        // Seen from above (+y), anticlockwise takes +z towards -x: the heading falls.
        EXPECT_NEAR(heading(*g->transform()) - start, -40.f * 0.5f * c.frame * float(c.frames), 0.01f)
            << "frame " << c.frame;
    }
}

class DragUiTest : public ::testing::Test {
protected:
    // The pivot moves to the middle of the 80 by 80 control, and 100 + 40 = 140 keeps the control
    // where it was. Stick and its position have to be set before the closing frame, because that
    // is when DragUi remembers the place to restore.
    DragUiTest() {
        area = world.element("Drag Area", {0.f, 0.f}, {400.f, 400.f});
        stick = world.element("Fire", {100.f, 100.f}, {80.f, 80.f});
        stickRect = stick->getComponent<RectTransform>();
        stickRect->pivot = {0.5f, 0.5f};
        stickRect->anchoredPosition = {140.f, 140.f};
        drag = area->addComponent<gloam::DragUi>();
        drag->Stick = stick->getComponent<Image>();
        world.frame();
    }
    // A press on the area at `from`, dragged through `path`, then lifted.
    void dragAlong(glm::vec2 from, std::initializer_list<glm::vec2> path) {
        // Each point gets a frame of its own so that it is handled as a separate drag step. The
        // finger lifts at the last point, or at the start if the path is empty, and two frames
        // then let the release settle before anything is checked.
        world.input.beginTouch(0, from);
        world.frame();
        glm::vec2 last = from;
        for (glm::vec2 p : path) {
            world.input.moveTouch(0, p);
            world.frame();
            last = p;
        }
        world.input.endTouch(0, last);
        world.frame();
        world.frame();
    }
    TouchWorld world;
    GameObject* area = nullptr;
    GameObject* stick = nullptr;
    RectTransform* stickRect = nullptr;
    gloam::DragUi* drag = nullptr;
};

TEST_F(DragUiTest, StartRemembersWhereTheControlWas) {
    EXPECT_EQ(drag->_stickTransform.get(), stickRect);
    EXPECT_EQ(drag->_initialStickPosition, glm::vec2(140.f, 140.f));
    EXPECT_EQ(drag->_intermediateStickPosition, glm::vec2(140.f, 140.f));
    EXPECT_EQ(drag->_oneOverMovementRange, 1.f);
}

// The press alone moves the control, with no drag needed. Its pivot goes to the finger's screen
// position, while _intermediateStickPosition follows the anchored position, so each is compared
// with its own kind.
TEST_F(DragUiTest, TheControlFollowsThePressAndDragAndStaysWhereTheFingerLifts) {
    world.input.beginTouch(0, {50.f, 60.f});
    world.frame();
    EXPECT_EQ(stickRect->pivotPosition(), glm::vec2(50.f, 60.f)) << "placed under the press";
    EXPECT_EQ(drag->_intermediateStickPosition, stickRect->anchoredPosition);

    world.input.moveTouch(0, {300.f, 250.f});
    world.frame();
    EXPECT_EQ(stickRect->pivotPosition(), glm::vec2(300.f, 250.f));
    world.input.moveTouch(0, {900.f, 700.f});  // off the area: the drag still follows
    world.frame();
    EXPECT_EQ(stickRect->pivotPosition(), glm::vec2(900.f, 700.f));
    world.input.endTouch(0, {900.f, 700.f});
    world.frame();
    world.frame();
    EXPECT_EQ(stickRect->pivotPosition(), glm::vec2(900.f, 700.f)) << "kept after the finger lifts";
    EXPECT_EQ(drag->_intermediateStickPosition, stickRect->anchoredPosition);
    EXPECT_EQ(world.input.getAxis("Horizontal"), 0.f) << "moving a control produces no stick value";
}

// The comparison is exact and the drags use fractions on purpose: the restore has to assign the
// remembered position, since undoing the movements step by step could leave rounding errors. The
// second drag also shows that a new press does not overwrite the remembered place.
TEST_F(DragUiTest, RestoreToDefaultPutsTheControlBackExactlyAfterSeveralDrags) {
    dragAlong({30.f, 30.f}, {{333.3f, 111.1f}, {10.5f, 390.25f}});
    dragAlong({200.f, 200.f}, {{1500.f, 20.f}});
    ASSERT_NE(stickRect->anchoredPosition, glm::vec2(140.f, 140.f));
    drag->RestoreToDefault();
    EXPECT_EQ(stickRect->anchoredPosition, glm::vec2(140.f, 140.f));
    EXPECT_EQ(drag->_intermediateStickPosition, glm::vec2(140.f, 140.f));
}

TEST(DragUiSetupTest, AMissingStickIsReportedAndPressesMoveNothing) {
    TouchWorld world;
    GameObject* area = world.element("Drag Area", {0.f, 0.f}, {400.f, 400.f});
    auto* drag = area->addComponent<gloam::DragUi>();
    // The capture has to be open before the first frame, in which the missing Stick is reported.
    LogCapture log;
    world.frame();
    EXPECT_TRUE(log.contains("Stick"));
    world.input.beginTouch(0, {50.f, 50.f});
    world.frame();
    // With no Stick there is no position to remember, so both the press and the restore must pass
    // without touching a null control, and the stored position stays at zero.
    drag->RestoreToDefault();
    EXPECT_EQ(drag->_intermediateStickPosition, glm::vec2(0.f, 0.f));
}

// A threshold of 0.5 would make the image ignore taps on its more transparent pixels, such as the
// corners around a round picture. The component finds the Button beside it and lowers the
// threshold to 0 in the first frame.
TEST(UIbuttonThresholdTest, TheWholeButtonRectangleTakesTaps) {
    TouchWorld world;
    GameObject* g = world.element("Round Button", {0.f, 0.f}, {100.f, 100.f});
    g->getComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f;
    auto* button = g->addComponent<Button>();
    auto* fix = g->addComponent<gloam::UIbuttonThreshold>();
    world.frame();
    EXPECT_EQ(fix->button.get(), button);
    EXPECT_EQ(g->getComponent<Image>()->alphaHitTestMinimumThreshold, 0.f);
}

// The layout editor of the pause menu: opening it makes every control draggable and its
// on-screen button silent; done reverses that; reset puts the controls back.
TEST_F(DragUiTest, TheLayoutEditorSwitchesDraggingAndResetsTheControls) {
    // The area carries both a drag handle and an InputButton, so the switch can be seen on each.
    // The plain control has no handle; it has to be reported without stopping the others from
    // being switched. The handle starts disabled, as it is during play.
    auto* controller = world.world.createObject("Game Controller")->addComponent<gloam::gamecontroller>();
    auto* fire = area->addComponent<InputButton>();
    fire->buttonName = "Fire";
    controller->dragUiButtons.push_back(area);
    GameObject* plain = world.element("Plain Control", {500.f, 0.f}, {50.f, 50.f});
    controller->dragUiButtons.push_back(plain);
    drag->setEnabled(false);

    LogCapture log;
    // Entry 4 opens the layout editor: the drag handle goes on and the InputButton off, so moving
    // the control cannot also fire.
    controller->PauseMenuButton(4);
    EXPECT_TRUE(drag->enabled());
    EXPECT_FALSE(fire->enabled());
    EXPECT_TRUE(log.contains("Plain Control")) << "a control without a drag handle is reported";

    dragAlong({50.f, 60.f}, {{250.f, 260.f}});
    EXPECT_FALSE(world.input.getButton("Fire"));
    // Action 0 resets the controls and leaves the editor open; action 1 below closes it and swaps
    // the handle and the InputButton back.
    controller->ControllsButton(0);
    EXPECT_EQ(stickRect->anchoredPosition, glm::vec2(140.f, 140.f));
    EXPECT_TRUE(drag->enabled()) << "the editor stays open after a reset";

    controller->ControllsButton(1);
    EXPECT_FALSE(drag->enabled());
    EXPECT_TRUE(fire->enabled());
    // The same drag moved the control while the editor was open; with the handle disabled it has
    // to leave the restored position alone.
    dragAlong({50.f, 60.f}, {{250.f, 260.f}});
    EXPECT_EQ(stickRect->anchoredPosition, glm::vec2(140.f, 140.f)) << "no dragging once done";
}

}  // namespace
}  // namespace world_test
