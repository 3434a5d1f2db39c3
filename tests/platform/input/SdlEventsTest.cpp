// Desktop devices fed as synthetic SDL events: keyboard axes, the mouse as touch 0, as a hovering
// pointer and as a look axis, fingers, game controllers and focus loss.

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/core/Log.h"
#include "platform/input/InputButton.h"
#include "platform/ui/EventSystem.h"
#include "tests/platform/input/InputTestScene.h"

namespace {

using namespace platform;
using namespace input_test;

glm::vec2 moveAxes(const Input& in) { return {in.getAxis("Horizontal"), in.getAxis("Vertical")}; }

TEST(SdlEventsTest, WasdAndArrowsGiveTheMoveAxes) {
    struct Case {
        std::initializer_list<SDL_Scancode> keys;
        glm::vec2 axes;
    };
    // Opposite keys cancel to 0, whether from the same group or mixed, as W with Down. Two keys
    // for the same direction still give 1, not 2, and a diagonal stays (1, 1) without being
    // shortened to length 1.
    const Case cases[] = {
        {{}, {0, 0}},
        {{SDL_SCANCODE_W}, {0, 1}},
        {{SDL_SCANCODE_S}, {0, -1}},
        {{SDL_SCANCODE_A}, {-1, 0}},
        {{SDL_SCANCODE_D}, {1, 0}},
        {{SDL_SCANCODE_UP}, {0, 1}},
        {{SDL_SCANCODE_DOWN}, {0, -1}},
        {{SDL_SCANCODE_LEFT}, {-1, 0}},
        {{SDL_SCANCODE_RIGHT}, {1, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {1, 1}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, {0, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_DOWN}, {0, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, {0, 1}},
    };
    for (const Case& c : cases) {
        InputTestScene s;
        for (SDL_Scancode k : c.keys) s.input.handleEvent(keyEvent(k, true));
        s.frame();
        // The loop variable refers into the array, so subtracting the array's start gives the
        // index of the failing case.
        EXPECT_EQ(moveAxes(s.input), c.axes) << "case " << (&c - cases);
        for (SDL_Scancode k : c.keys) s.input.handleEvent(keyEvent(k, false));
        s.frame();
        s.frame();
        EXPECT_EQ(moveAxes(s.input), glm::vec2(0, 0)) << "case " << (&c - cases);
    }
}

TEST(SdlEventsTest, TheStrongestSourceOfAnAxisWins) {
    InputTestScene s;
    s.input.handleEvent(keyEvent(SDL_SCANCODE_D, true));
    // Half a deflection to the left gives about -0.41 once the dead zone is taken off. The key's 1
    // is larger in size and wins outright; a sum would give about 0.59. With the key up, the
    // stick, which sent nothing new, takes over.
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, -16384));
    s.frame();
    EXPECT_EQ(s.input.getAxis("Horizontal"), 1.f);
    s.input.handleEvent(keyEvent(SDL_SCANCODE_D, false));
    s.frame();
    s.frame();
    EXPECT_LT(s.input.getAxis("Horizontal"), -0.3f);
}

TEST(SdlEventsTest, TheLeftMouseButtonIsTouchZeroAndAPointer) {
    InputTestScene s;
    InputButton* button = s.button("Interact", {100, 900}, {100, 100});
    s.input.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 150, 130));  // window y down: 1080 - 130 = 950
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).fingerId, 0);
    EXPECT_EQ(s.input.getTouch(0).position, glm::vec2(150, 950));
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(s.input.getButtonDown("Interact"));

    // The pointer goes from (150, 130) to (170, 140) in the window. Turning y around makes the
    // touch move by (20, -10).
    s.input.handleEvent(mouseMotion(170, 140, 20, 10));
    s.frame();
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.input.getTouch(0).deltaPosition, glm::vec2(20, -10));
    EXPECT_EQ(s.input.getAxis("Mouse X2"), 0.f) << "dragging with the left button does not turn the view";

    s.input.handleEvent(mouseButton(SDL_BUTTON_LEFT, false, 170, 140));
    s.frame();
    // An ended touch stays listed for the frame in which it ends, so code can react to it. It is
    // gone a frame later, when the count below is 0.
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(s.input.getButtonUp("Interact"));
    s.input.handleEvent(mouseMotion(300, 300, 5, 5));
    s.frame();
    EXPECT_EQ(s.input.touchCount(), 0) << "plain motion is no touch";
}

TEST(SdlEventsTest, TheMouseWithNoButtonHeldHoversTheInterface) {
    InputTestScene s;
    InputButton* button = s.button("Interact", {100, 900}, {100, 100});
    EventSystem& events = s.world.service<EventSystem>();
    const GameObject& target = *button->gameObject();
    s.frame();
    // Each call runs a frame before asking, because the events handed over above it only count
    // once the world has ticked.
    const auto hovering = [&] {
        s.frame();
        return events.isPointerOver(target);
    };
    s.input.handleEvent(mouseMotion(150, 130, 0, 0));
    EXPECT_TRUE(hovering());
    EXPECT_EQ(s.input.touchCount(), 0) << "a hover is no touch";
    EXPECT_FALSE(button->isPressed());
    // This is canvas point (500, 580), well outside the button's square from (100, 900) to (200,
    // 1000).
    s.input.handleEvent(mouseMotion(500, 500, 0, 0));
    EXPECT_FALSE(hovering());

    // Pressed and dragged away, the press leaves the button; let go over it, the mouse hovers it.
    s.input.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 150, 130));
    s.input.handleEvent(mouseMotion(500, 500, 0, 0));
    EXPECT_FALSE(hovering());
    // The move back and the release arrive in the same frame, and the hover must already show at
    // the end of it.
    s.input.handleEvent(mouseMotion(150, 130, 0, 0));
    s.input.handleEvent(mouseButton(SDL_BUTTON_LEFT, false, 150, 130));
    EXPECT_TRUE(hovering());

    // The event carries no position, and the last known one is still over the button. Leaving must
    // therefore end the hover by itself.
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    s.input.handleEvent(leave);
    EXPECT_FALSE(hovering()) << "the mouse left the window";
}

TEST(SdlEventsTest, MouseMotionTurnsTheViewWhileTheRightButtonOrACaptureIsHeld) {
    InputTestScene s;
    s.input.handleEvent(mouseMotion(10, 10, 40, 20));
    s.frame();
    EXPECT_EQ(s.input.getAxis("Mouse X2"), 0.f);

    s.input.handleEvent(mouseButton(SDL_BUTTON_RIGHT, true, 10, 10));
    // The relative movements of one frame are added and multiplied by 0.1: (40 + 10) gives 5
    // across, and 20 down gives -2 with y turned around.
    s.input.handleEvent(mouseMotion(50, 30, 40, 20));
    s.input.handleEvent(mouseMotion(60, 30, 10, 0));
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Mouse X2"), 5.f, 1e-5f);
    EXPECT_NEAR(s.input.getAxis("Mouse Y2"), -2.f, 1e-5f) << "moving down looks down";
    EXPECT_EQ(s.input.touchCount(), 0) << "the right button is no touch";
    s.frame();
    EXPECT_EQ(s.input.getAxis("Mouse X2"), 0.f) << "movement counts for its frame only";

    s.input.handleEvent(mouseButton(SDL_BUTTON_RIGHT, false, 60, 30));
    // Capture stands in for the right button, which has just been let go; -10 then gives -1.
    s.input.setMouseCaptured(true);
    s.input.handleEvent(mouseMotion(60, 30, -10, 0));
    s.frame();
    EXPECT_NEAR(s.input.getAxis("Mouse X2"), -1.f, 1e-5f);
}

TEST(SdlEventsTest, MouseEventsMadeFromFingersAreNotCountedTwice) {
    InputTestScene s;
    SDL_Event press = mouseButton(SDL_BUTTON_LEFT, true, 100, 100);
    // SDL also reports a finger as a mouse and marks such events with this id. The press is
    // dropped in favour of the finger event, otherwise one finger would count as two touches.
    press.button.which = SDL_TOUCH_MOUSEID;
    s.input.handleEvent(press);
    s.input.handleEvent(fingerEvent(SDL_FINGERDOWN, 42, 100.f / 1920.f, 100.f / 1080.f));
    s.frame();
    EXPECT_EQ(s.input.touchCount(), 1);
}

TEST(SdlEventsTest, FingersBecomeTouchesInScreenPixels) {
    InputTestScene s;
    // Fractions are scaled to the 1920 by 1080 screen with y turned around: 0.25 of the width is
    // 480, and (1 - 0.25) * 1080 is 810. SDL's own ids, 901 and 77, are replaced by small ones in
    // order of arrival.
    s.input.handleEvent(fingerEvent(SDL_FINGERDOWN, 901, 0.25f, 0.25f));
    s.input.handleEvent(fingerEvent(SDL_FINGERDOWN, 77, 0.75f, 0.5f));
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 2);
    EXPECT_EQ(s.input.getTouch(0).fingerId, 0);
    EXPECT_EQ(s.input.getTouch(0).position, glm::vec2(480, 810));
    EXPECT_EQ(s.input.getTouch(1).fingerId, 1);
    EXPECT_EQ(s.input.getTouch(1).position, glm::vec2(1440, 540));

    s.input.handleEvent(fingerEvent(SDL_FINGERUP, 901, 0.25f, 0.25f));
    // The finger moves by 0.8 - 0.75 = 0.05 of the width, which is 96 pixels.
    s.input.handleEvent(fingerEvent(SDL_FINGERMOTION, 77, 0.8f, 0.5f));
    s.frame();
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(s.input.getTouch(1).phase, TouchPhase::Moved);
    EXPECT_NEAR(s.input.getTouch(1).deltaPosition.x, 96.f, 1e-3f);
    // This frame drops the ended touch from the list and frees its id 0 for the next finger.
    s.frame();
    s.input.handleEvent(fingerEvent(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 2);
    // The index and the finger id are different things. The new finger comes second in the list,
    // after the one still down with id 1, yet has id 0.
    EXPECT_EQ(s.input.getTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
}

TEST(SdlEventsTest, GamepadSticksWithADeadZone) {
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* name;
        float expected;
    };
    // The first 0.15 of the travel is dead and the rest is stretched to the full 0 to 1, so there
    // is no jump at the edge: 16384 gives about 0.41 and 5000 only about 0.003.
    const float half = (16384.f / 32767.f - 0.15f) / 0.85f;
    // SDL counts stick y as positive downward, so both vertical axes change sign. The lowest
    // value, -32768, is slightly past -32767 and must still come out as 1 in size.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1.f},
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, "Horizontal", half},
        {SDL_CONTROLLER_AXIS_LEFTX, 4800, "Horizontal", 0.f},   // just inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, 5000, "Horizontal", (5000.f / 32767.f - 0.15f) / 0.85f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1.f},  // stick pushed up
        {SDL_CONTROLLER_AXIS_LEFTY, 16384, "Vertical", -half},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, "Mouse X2", -1.f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "Mouse Y2", -1.f},
    };
    for (const Case& c : cases) {
        InputTestScene s;
        s.input.handleEvent(padAxis(c.axis, c.value));
        s.frame();
        // No event comes before this second frame. A stick held still keeps its value, on the look
        // axes too, unlike mouse movement, which lasts one frame.
        s.frame();
        EXPECT_NEAR(s.input.getAxis(c.name), c.expected, 1e-5f) << c.name << " at " << c.value;
    }
}

TEST(SdlEventsTest, GamepadButtonsAndTriggersPressNamedButtons) {
    InputTestScene s;
    s.input.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true));
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 10000));  // under the press threshold
    s.frame();
    EXPECT_TRUE(s.input.getButtonDown("Jump"));
    EXPECT_FALSE(s.input.getButton("Fire"));

    // Both values are past the press threshold and arrive in one frame. The trigger counts as one
    // button going down, and the second reading is no further press.
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 31000));
    s.frame();
    EXPECT_TRUE(s.input.getButtonDown("Fire"));
    // The trigger has no button event of its own, so the release comes from its axis falling back
    // to 0.
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    s.input.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, false));
    s.frame();
    EXPECT_TRUE(s.input.getButtonUp("Fire"));
    EXPECT_TRUE(s.input.getButtonUp("Jump"));
}

TEST(SdlEventsTest, APadPulledOutLeavesNothingHeld) {
    InputTestScene s;
    s.input.handleEvent(padButton(SDL_CONTROLLER_BUTTON_A, true, 3));
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767, 3));
    s.frame();
    SDL_Event removed{};
    // Removal is the only event sent: no button up and no centred stick. Its id must match the 3
    // used above for the input to know which pad's button and axis to let go.
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    s.input.handleEvent(removed);
    s.frame();
    EXPECT_TRUE(s.input.getButtonUp("Jump"));
    EXPECT_EQ(s.input.getAxis("Horizontal"), 0.f);
}

TEST(SdlEventsTest, APadThatCannotBeOpenedIsLoggedAndIgnored) {
    InputTestScene s;
    LogCapture log;
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event SDL puts the device's index here, not the instance id that the removed
    // event carries. No such device is there to open, so the attempt ends in a warning and the
    // frame still runs.
    added.cdevice.which = 9;
    s.input.handleEvent(added);
    s.frame();
    EXPECT_TRUE(log.contains("game controller 9 could not be opened", LogLevel::Warning));
}

TEST(SdlEventsTest, LosingFocusLetsEverythingGo) {
    InputTestScene s;
    // A movement key, a key bound to a button, the mouse and a stick are all held, so each kind of
    // source has something to let go.
    s.input.handleEvent(keyEvent(SDL_SCANCODE_W, true));
    s.input.handleEvent(keyEvent(SDL_SCANCODE_TAB, true));
    s.input.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    s.input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    s.frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key up, mouse up or stick event follows, so the input has to release everything on its
    // own. The named button still gets its normal up edge.
    s.input.handleEvent(focus);
    s.frame();
    EXPECT_FALSE(s.input.getKey(SDL_SCANCODE_W));
    EXPECT_TRUE(s.input.getButtonUp("Inventary"));
    EXPECT_EQ(moveAxes(s.input), glm::vec2(0, 0));
    ASSERT_EQ(s.input.touchCount(), 1);
    // The touch ends as Canceled, not Ended, so code can tell an interruption from a finger really
    // lifted. It stays listed for this one frame.
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Canceled);

    s.input.handleEvent(mouseButton(SDL_BUTTON_LEFT, true, 10, 10));  // a fresh press works again
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Began);
}

}  // namespace
