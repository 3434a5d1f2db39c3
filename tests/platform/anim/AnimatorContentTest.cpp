/*
 * Plays the hunter and door controllers from the content folder on a bare AnimatorInstance, with
 * no world or components, so that the content data itself is under test. Each playing test sets
 * parameters, steps time by hand through update or run, and then checks the current state or the
 * methods its event sink collected. State changes happen only inside update, so a parameter set
 * between steps shows its effect after the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/AnimatorInstance.h"
#include "platform/core/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace platform {
namespace {

using animtest::contentController;

// Rounds to the nearest frame count: 0.5 / 0.02 in floats may fall just under 25, and plain
// truncation would then drop a frame.
void run(AnimatorInstance& a, float seconds, float dt = 0.02f) {
    for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) a.update(dt);
}

TEST(AnimatorContent, ControllersLoadCleanly) {
    LogCapture log;
    const auto hunter = contentController("content/animators/hunter.json");
    const auto door = contentController("content/animators/door.json");
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
    EXPECT_TRUE(hunter->isHuman());
    EXPECT_FALSE(hunter->humanoidBone(HumanBone::Head).empty());
    EXPECT_FALSE(door->isHuman());
}

class HunterAttack : public testing::TestWithParam<float> {};

// The first frame after the trigger may be long (a hitch): the blow still lands exactly once.
TEST_P(HunterAttack, BlowsOnceAndReturnsToIdle) {
    AnimatorInstance a(contentController("content/animators/hunter.json"));
    std::vector<std::string> calls;
    a.setEventSink([&](const AnimationEventData& e) { calls.push_back(e.event->method); });
    a.setTrigger("Attack");
    a.update(0.02f);
    EXPECT_EQ(a.nextState(0), "Attack");
    // The 0.7 case crosses the blow in a single long frame; the 0.0 case skips this step and
    // leaves run to play steady frames only.
    if (GetParam() > 0.0f) a.update(GetParam());
    run(a, 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Blow", "EndAttack"}));
    EXPECT_TRUE(a.isInState(0, "Idle"));
    EXPECT_FALSE(a.getBool("Attack"));
}

INSTANTIATE_TEST_SUITE_P(FirstFrame, HunterAttack, testing::Values(0.0f, 0.7f));

TEST(AnimatorContent, HunterMovesByItsSpeedAndDiesForGood) {
    AnimatorInstance a(contentController("content/animators/hunter.json"));
    EXPECT_TRUE(a.isInState(0, "Idle"));
    a.setFloat("Speed", 0.5f);
    run(a, 0.5f);
    EXPECT_TRUE(a.isInState(0, "Walk"));
    a.setFloat("Speed", 1.0f);
    run(a, 0.5f);
    EXPECT_TRUE(a.isInState(0, "Run"));
    a.setTrigger("Hit");
    run(a, 0.2f);
    EXPECT_TRUE(a.isInState(0, "GetHit"));
    a.setBool("Dead", true);
    run(a, 0.5f);
    EXPECT_TRUE(a.isInState(0, "Death"));
    a.setTrigger("Hit");
    a.setTrigger("Attack");
    // Three seconds with both triggers raised gives any way out of Death ample time to be taken.
    run(a, 3.0f);
    EXPECT_TRUE(a.isInState(0, "Death"));
}

TEST(AnimatorContent, DoorOpensAndCloses) {
    constexpr float dt = 1.0f / 32.0f;  // exact in binary, so the clip's end falls on a frame
    AnimatorInstance a(contentController("content/animators/door.json"));
    EXPECT_TRUE(a.isInState(0, "Closed"));
    a.setBool("Open", true);
    a.update(dt);
    EXPECT_TRUE(a.isInState(0, "Opening"));
    // 1 - 1/32 s is 31 frames, which makes 32 updates since Open was set; the next one leaves
    // Opening.
    run(a, 1.0f - dt, dt);
    EXPECT_TRUE(a.isInState(0, "Opening"));
    a.update(dt);
    EXPECT_TRUE(a.isInState(0, "Open")) << "after its one-second clip";
    a.setBool("Open", false);
    run(a, 0.5f, dt);
    EXPECT_TRUE(a.isInState(0, "Closing"));
    a.setBool("Open", true);
    a.update(dt);
    EXPECT_TRUE(a.isInState(0, "Opening")) << "a closing door reopens at once";
}

}  // namespace
}  // namespace platform
