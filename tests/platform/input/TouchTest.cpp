// The list of touches: phases across frames, finger ids, and touches that are too short or bad.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/input/InputTestScene.h"

namespace {

using namespace platform;
using input_test::InputTestScene;

// Feeds finger requests to a scene's input and reads back the touch list that each frame shows. A
// begin, move, end or cancel reaches the list only when frame() runs, so the tests send requests,
// run a frame and then check. A touch that has ended or been canceled stays listed for one frame
// with that last phase and is gone on the next. Positions, deltas and phases describe the frame as
// a whole, not the single requests.
TEST(TouchTest, PhasesFollowTheFingerAcrossFrames) {
    InputTestScene s;
    s.input.beginTouch(3, {100, 200});
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).fingerId, 3);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.input.getTouch(0).position, glm::vec2(100, 200));

    s.frame();
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Stationary);

    // Two moves before one frame merge into one Moved phase, and the delta spans both: from (100,
    // 200) to (130, 190) is (30, -10).
    s.input.moveTouch(3, {110, 195});
    s.input.moveTouch(3, {130, 190});
    s.frame();
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(s.input.getTouch(0).deltaPosition, glm::vec2(30, -10));

    s.frame();
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(s.input.getTouch(0).deltaPosition, glm::vec2(0, 0));

    s.input.endTouch(3, {140, 190});
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(s.input.getTouch(0).position, glm::vec2(140, 190));

    s.frame();
    EXPECT_EQ(s.input.touchCount(), 0);
}

// All three requests arrive before the first frame, so the end is held back by one: the first
// frame shows Began, already at the last position (12, 10), and the second shows Ended. Code that
// looks once per frame would otherwise miss half of the tap.
TEST(TouchTest, ATapWithinOneFrameShowsItsBeginAndItsEnd) {
    InputTestScene s;
    s.input.beginTouch(0, {10, 10});
    s.input.moveTouch(0, {12, 10});
    s.input.endTouch(0, {12, 10});
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.input.getTouch(0).position, glm::vec2(12, 10));
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Ended);
    s.frame();
    EXPECT_EQ(s.input.touchCount(), 0);
}

TEST(TouchTest, SeveralFingersKeepTheirOrderAndACancelEndsOne) {
    InputTestScene s;
    s.input.beginTouch(0, {10, 10});
    s.frame();
    s.input.beginTouch(1, {20, 20});
    s.input.beginTouch(2, {30, 30});
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 3);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(s.input.getTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(s.input.getTouch(2).fingerId, 2);
    EXPECT_EQ(s.input.getTouch(2).phase, TouchPhase::Began);

    // The canceled touch keeps index 1 for the frame that reports it. Once it is gone, finger 2
    // moves down from index 2 to 1, so a finger is followed by its fingerId and not by its index.
    s.input.cancelTouch(1);
    s.frame();
    EXPECT_EQ(s.input.getTouch(1).phase, TouchPhase::Canceled);
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 2);
    EXPECT_EQ(s.input.getTouch(0).fingerId, 0);
    EXPECT_EQ(s.input.getTouch(1).fingerId, 2);
}

TEST(TouchTest, BadRequestsAreLoggedAndChangeNothing) {
    InputTestScene s;
    LogCapture log;
    s.input.beginTouch(0, {10, 10});
    s.input.beginTouch(-1, {10, 10});
    s.input.moveTouch(7, {50, 50});
    s.input.endTouch(8, {50, 50});
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_TRUE(log.contains("finger id -1 is negative"));

    // A mouse press is listed as a touch too. Its y is flipped, 5 turning into 1075, and that
    // position tells the mouse's touch from the refused one at (20, 20).
    s.input.handleEvent(input_test::mouseButton(SDL_BUTTON_LEFT, true, 5, 5));
    s.input.beginTouch(1, {20, 20});  // the mouse took finger id 1
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 2);
    EXPECT_EQ(s.input.getTouch(1).position, glm::vec2(5, 1075));
    EXPECT_TRUE(log.contains("finger id 1 is already down"));

    // An index past the end still gives a reference that can be read; its phase is Canceled.
    const Touch& none = s.input.getTouch(5);
    EXPECT_EQ(none.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.contains("touch index 5 is outside the 2 current touches"));
}

TEST(TouchTest, ANewBeginOfAHeldFingerEndsTheOldTouchFirst) {
    InputTestScene s;
    s.input.beginTouch(0, {10, 10});
    s.frame();
    // The second begin waits until the old touch has shown Ended, so the new one appears a frame
    // later.
    s.input.beginTouch(0, {50, 50});  // its release was lost
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Ended);
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.input.getTouch(0).position, glm::vec2(50, 50));
}

TEST(TouchTest, ReleasingEverythingCancelsTouches) {
    InputTestScene s;
    s.input.beginTouch(0, {10, 10});
    s.frame();
    s.input.releaseAll();
    s.frame();
    ASSERT_EQ(s.input.touchCount(), 1);
    EXPECT_EQ(s.input.getTouch(0).phase, TouchPhase::Canceled);
    s.frame();
    EXPECT_EQ(s.input.touchCount(), 0);
}

}  // namespace
