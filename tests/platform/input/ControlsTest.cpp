// The on-screen joystick, touchpad and named buttons, driven by touches through the event system.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/input/InputButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/Touchpad.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "tests/platform/input/InputTestScene.h"

namespace {

using namespace platform;
using input_test::InputTestScene;

glm::vec2 axes(const Input& in) { return {in.getAxis("Horizontal"), in.getAxis("Vertical")}; }

TEST(JoystickTest, DragGivesAxesProportionalToDistanceClampedToTheRange) {
    struct Case {
        const char* name;
        glm::vec2 to;  // finger position; it went down at (150, 150)
        glm::vec2 axes;
    };
    // An axis is the finger's offset from where it went down, divided by the range of 100: (200 -
    // 150) / 100 = 0.5. Beyond the range the offset is cut to length 1, not per axis: (300, 400)
    // has length 500 and gives (0.6, 0.8).
    const Case cases[] = {
        {"not moved", {150, 150}, {0, 0}},
        {"half the range right", {200, 150}, {0.5f, 0}},
        {"a quarter down", {150, 125}, {0, -0.25f}},
        {"exactly the range", {50, 150}, {-1, 0}},
        {"past the range up", {150, 400}, {0, 1}},
        {"past the range diagonally keeps the direction", {450, 550}, {0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps a held finger or a moved stick from reaching the next
        // one.
        InputTestScene s;
        // The stick covers 100 to 200 both ways, so the touch at (150, 150) lands on its centre.
        Joystick* stick = s.joystick({100, 100}, {100, 100}, 100);
        auto* rect = stick->gameObject()->getComponent<RectTransform>();
        s.input.beginTouch(0, {150, 150});
        s.frame();
        EXPECT_TRUE(stick->isPressed());
        s.input.moveTouch(0, c.to);
        s.frame();
        EXPECT_NEAR(axes(s.input).x, c.axes.x, 1e-5f);
        EXPECT_NEAR(axes(s.input).y, c.axes.y, 1e-5f);
        // The picture's shift is measured from its resting place and must equal the axes times the
        // range, so it stops at 100 units however far the finger goes.
        const glm::vec2 moved = rect->anchoredPosition - glm::vec2(100, 100);
        EXPECT_NEAR(moved.x, c.axes.x * 100, 1e-3f) << "the stick follows the finger within its range";
        EXPECT_NEAR(moved.y, c.axes.y * 100, 1e-3f);

        s.input.endTouch(0, c.to);
        s.frame();
        EXPECT_EQ(axes(s.input), glm::vec2(0, 0));
        EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, 100)) << "released, it springs back";
    }
}

TEST(JoystickTest, DistancesAreCanvasUnitsWhateverTheScreen) {
    InputTestScene s;
    s.world.service<UiService>().setScreenSize({960, 540});  // half a pixel per canvas unit
    s.joystick({100, 100}, {100, 100}, 100);
    // At this scale pixel (75, 75) is canvas point (150, 150), on the stick. The move of 25 pixels
    // is 50 canvas units, half the range.
    s.input.beginTouch(0, {75, 75});
    s.frame();
    s.input.moveTouch(0, {100, 75});
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Horizontal"), 0.5f, 1e-5f);
}

TEST(JoystickTest, OneAxisOnlyAndSwitchingOffWhileHeld) {
    InputTestScene s;
    Joystick* stick = s.joystick({100, 100}, {100, 100}, 100);
    stick->axesToUse = JoystickAxes::OnlyHorizontal;
    s.input.setAxis("Vertical", 0.3f);  // another control's value stays untouched
    s.input.beginTouch(0, {150, 150});
    s.frame();
    // The finger moves by (30, 40), so a stick that wrote both axes would leave 0.4 in Vertical
    // instead of the 0.3 set by hand.
    s.input.moveTouch(0, {180, 190});
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_NEAR(s.input.getAxis("Vertical"), 0.3f, 1e-5f);

    // The finger is still down and no end of touch arrives, so the stick has to clear its axis and
    // its pressed state when it is disabled.
    stick->setEnabled(false);
    s.frame();
    EXPECT_EQ(s.input.getAxis("Horizontal"), 0.f) << "a switched-off stick leaves no axis held";
    EXPECT_FALSE(stick->isPressed());
}

TEST(JoystickTest, ASecondFingerDoesNotTakeOverTheStick) {
    InputTestScene s;
    s.joystick({100, 100}, {100, 100}, 100);
    s.input.beginTouch(0, {150, 150});
    s.frame();
    s.input.moveTouch(0, {200, 150});
    s.input.beginTouch(1, {160, 160});  // lands on the moved stick
    s.frame();
    // The second finger climbs 100 units, which would give a full Vertical if the stick listened
    // to it. The first finger's 0.5 and 0 must stand.
    s.input.moveTouch(1, {160, 260});
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(s.input.getAxis("Vertical"), 0.f, 1e-5f);
}

TEST(TouchpadTest, DragsGiveThisFramesMovement) {
    InputTestScene s;
    // The pad spans x from 1000 to 1900 and y from 0 to 1000.
    s.touchpad({1000, 0}, {900, 1000});
    s.input.beginTouch(0, {1200, 500});
    s.frame();
    EXPECT_EQ(s.input.getAxis("Mouse X2"), 0.f);

    // Both moves fall in one frame and add up: from (1200, 500) to (1230, 480) is (30, -20),
    // giving 3 and -2.
    s.input.moveTouch(0, {1210, 495});
    s.input.moveTouch(0, {1230, 480});
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Mouse X2"), 3.f, 1e-5f);  // 30 units at 0.1 per unit
    EXPECT_NEAR(s.input.getAxis("Mouse Y2"), -2.f, 1e-5f);

    s.frame();
    EXPECT_EQ(s.input.getAxis("Mouse X2"), 0.f) << "a finger at rest turns nothing";

    // Movement counts from the last position, not from where the finger went down: 1190 - 1230 =
    // -40.
    s.input.moveTouch(0, {1190, 480});
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Mouse X2"), -4.f, 1e-5f);

    s.input.endTouch(0, {1190, 480});
    s.frame();
    // What matters is where a touch begins. This one starts left of the pad, so its later drag of
    // 100 units gives nothing.
    s.input.beginTouch(0, {100, 100});  // off the pad
    s.frame();
    s.input.moveTouch(0, {200, 100});
    s.frame();
    EXPECT_EQ(s.input.getAxis("Mouse X2"), 0.f);
}

TEST(InputButtonTest, AFingerOnTheButtonHoldsItsName) {
    InputTestScene s;
    InputButton* button = s.button("Inventary", {1700, 900}, {100, 100});
    s.input.beginTouch(0, {1750, 950});
    s.frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(s.input.getButtonDown("Inventary"));
    s.frame();
    EXPECT_TRUE(s.input.getButton("Inventary"));
    EXPECT_FALSE(s.input.getButtonDown("Inventary"));
    s.input.moveTouch(0, {10, 10});  // sliding off keeps it until the finger lifts
    s.frame();
    EXPECT_TRUE(s.input.getButton("Inventary"));
    s.input.endTouch(0, {10, 10});
    s.frame();
    EXPECT_TRUE(s.input.getButtonUp("Inventary"));
    EXPECT_FALSE(s.input.getButton("Inventary"));
}

TEST(InputButtonTest, ATapInOneFrameAndAButtonSwitchedOffWhileHeld) {
    InputTestScene s;
    InputButton* button = s.button("Fire", {0, 0}, {100, 100});
    // The touch begins and ends before the tick, yet the press must be seen: down shows in the
    // first frame and up in the next.
    s.input.beginTouch(0, {50, 50});
    s.input.endTouch(0, {50, 50});
    s.frame();
    EXPECT_TRUE(s.input.getButtonDown("Fire"));
    s.frame();
    EXPECT_TRUE(s.input.getButtonUp("Fire"));

    s.input.beginTouch(0, {50, 50});
    s.frame();
    // No end of touch is sent here either. Deactivating the object must itself release the name,
    // or Fire would stay held.
    button->gameObject()->setActive(false);
    s.frame();
    EXPECT_TRUE(s.input.getButtonUp("Fire"));
    EXPECT_FALSE(s.input.getButton("Fire"));
}

TEST(InputButtonTest, TwoButtonsWithOneName) {
    InputTestScene s;
    // Each control holds the shared name separately, so lifting the first finger changes nothing
    // and the up edge waits for the second.
    s.button("Fire", {0, 0}, {100, 100});
    s.button("Fire", {200, 0}, {100, 100});
    s.input.beginTouch(0, {50, 50});
    s.frame();
    s.input.beginTouch(1, {250, 50});
    s.frame();
    s.input.endTouch(0, {50, 50});
    s.frame();
    EXPECT_TRUE(s.input.getButton("Fire"));
    EXPECT_FALSE(s.input.getButtonUp("Fire"));
    s.input.endTouch(1, {250, 50});
    s.frame();
    EXPECT_TRUE(s.input.getButtonUp("Fire"));
}

}  // namespace
