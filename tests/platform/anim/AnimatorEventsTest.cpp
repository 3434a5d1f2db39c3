/*
 * Checks when clip events fire and how often, on an AnimatorInstance built from one inline
 * controller. A test starts a state with play or crossFade, advances it with update, and reads the
 * results either from the sink, which appends method names to calls, or from firedEvents, which
 * holds the last update only. An event fires in the update whose span reaches its time, the end of
 * the span included and an already reached start excluded. Most times are binary fractions, so a
 * frame can stop exactly on an event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/AnimatorInstance.h"
#include "platform/core/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace platform {
namespace {

using animtest::controllerFrom;

// Event times are fractions of the state's length, not seconds: Step lasts 0.5 s, so its event at
// 0.25 comes 0.125 s in. Attack lists its events in reverse, so firing in time order depends on
// the sort at load. Marks has events at both ends, 0 and 1, to cover the limits of a clip that
// does not loop.
const char* kEventMachine = R"({ "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
    { "name": "Idle", "length": 1, "loop": true },
    { "name": "Attack", "length": 1, "events": [ { "time": 0.95, "method": "EndAttack" },
                                                 { "time": 0.4, "method": "Blow", "int": 7 } ] },
    { "name": "Marks", "length": 1, "events": [ { "time": 0, "method": "Start" }, { "time": 0.375, "method": "Mark" },
                                                { "time": 1, "method": "End" } ] },
    { "name": "Step", "length": 0.5, "loop": true, "events": [ { "time": 0.25, "method": "Step", "string": "left" } ] },
    { "name": "Pulse", "length": 1, "loop": true, "events": [ { "time": 0, "method": "Pulse", "float": 0.5 } ] } ] } ] })";

// Records every event through the sink, as an owner would.
class AnimatorEvents : public testing::Test {
protected:
    AnimatorEvents() : animator(controllerFrom(kEventMachine)) {
        // The sink captures this, so it writes to the calls of the very fixture that owns the
        // animator. Tests that need the whole event data put their own sink in its place.
        animator.setEventSink([this](const AnimationEventData& e) { calls.push_back(e.event->method); });
    }

    int count(const std::string& method) const { return int(std::count(calls.begin(), calls.end(), method)); }

    AnimatorInstance animator;
    std::vector<std::string> calls;
};

// The frame lengths, in seconds, to play before the common tail of the test.
struct FramePattern {
    const char* name;
    std::vector<float> frames;
};

void PrintTo(const FramePattern& c, std::ostream* os) { *os << c.name; }

class AnimatorEventsOncePerPlayback : public AnimatorEvents, public testing::WithParamInterface<FramePattern> {};

TEST_P(AnimatorEventsOncePerPlayback, WhateverTheFrameLengths) {
    animator.play("Attack");
    // The listed frames must pass 0.4 by themselves, because Blow is expected before the tail
    // below begins.
    for (const float dt : GetParam().frames) animator.update(dt);
    EXPECT_EQ(count("Blow"), 1);
    for (int i = 0; i < 50; ++i) animator.update(0.1f);  // long past the end of the clip
    EXPECT_EQ(count("Blow"), 1);
    EXPECT_EQ(count("EndAttack"), 1);
    EXPECT_EQ(calls.front(), "Blow");
}

// Attack lasts 1 s, so seconds equal clip time. AcrossTheBlow goes from 0.3 to 0.9,
// StraightPastTheEnd from 0.1 to 1.6, and StoppingOnTheBlow ends its second frame at about 0.4,
// where the event could be lost or fired twice.
INSTANTIATE_TEST_SUITE_P(
    Frames, AnimatorEventsOncePerPlayback,
    testing::Values(FramePattern{"Steady", std::vector<float>(60, 0.02f)}, FramePattern{"OneLongFrame", {0.7f}},
                    FramePattern{"AcrossTheBlow", {0.3f, 0.6f}}, FramePattern{"StraightPastTheEnd", {0.1f, 1.5f}},
                    FramePattern{"StoppingOnTheBlow", {0.2f, 0.2f, 0.2f}}),
    [](const testing::TestParamInfo<FramePattern>& info) { return std::string(info.param.name); });

TEST_F(AnimatorEvents, FireInTheUpdateThatReachesTheirTime) {
    animator.play("Marks");
    // One entry per update of 0.125 s. Start at 0 fires in the first, Mark at 0.375 in the third
    // and End at 1.0 in the eighth; the empty ninth shows that the finished clip does not fire End
    // again.
    const std::vector<std::vector<std::string>> perUpdate = {{"Start"}, {}, {"Mark"}, {}, {}, {}, {}, {"End"}, {}};
    for (std::size_t i = 0; i < perUpdate.size(); ++i) {
        calls.clear();
        animator.update(0.125f);
        EXPECT_EQ(calls, perUpdate[i]) << "update " << i + 1 << ", up to time " << 0.125 * double(i + 1);
    }
}

TEST_F(AnimatorEvents, LoopingStateFiresOncePerLoop) {
    animator.play("Step");
    animator.update(0.0625f);
    EXPECT_EQ(count("Step"), 0) << "0.125 of the loop";
    animator.update(0.0625f);
    EXPECT_EQ(count("Step"), 1) << "0.25: the step";
    // Each 0.125 s is a quarter of the 0.5 s loop, so six updates lead from 0.25 to 1.75 and pass
    // only the event at 1.25.
    for (int i = 0; i < 6; ++i) animator.update(0.125f);
    EXPECT_EQ(count("Step"), 2) << "1.75 loops";
    animator.update(0.125f);
    EXPECT_EQ(count("Step"), 2) << "2.0 loops";
    animator.update(0.125f);
    EXPECT_EQ(count("Step"), 3) << "2.25 loops: the third step";

    calls.clear();
    // From 2.25 to 5.25 loops: the events at 3.25, 4.25 and 5.25 fire, while the one at 2.25 was
    // already spent by the update before.
    animator.update(1.5f);  // three whole loops in one update
    EXPECT_EQ(count("Step"), 3);
}

TEST_F(AnimatorEvents, EventAtTheStartOfALoopFiresInEveryLoopIncludingTheFirst) {
    animator.play("Pulse");
    animator.update(0.5f);
    EXPECT_EQ(count("Pulse"), 1);
    animator.update(0.5f);
    EXPECT_EQ(count("Pulse"), 2) << "the second loop starts at 1.0";
    // From 1.0 to 1.75 no loop begins, and the start at 1.0 has already fired.
    animator.update(0.75f);
    EXPECT_EQ(count("Pulse"), 2);
}

TEST_F(AnimatorEvents, ReplayFromZeroRearmsButContinuingDoesNot) {
    animator.play("Attack");
    animator.update(0.7f);
    // Without a start time, play leaves the running state where it is, at 0.7, so the next update
    // reaches 1.4 and fires only EndAttack. An explicit time restarts the state even if it is
    // already playing.
    animator.play("Attack");  // still playing: goes on
    animator.update(0.7f);
    EXPECT_EQ(count("Blow"), 1);
    EXPECT_EQ(count("EndAttack"), 1);
    animator.play("Attack", 0, 0.0f);
    animator.update(0.7f);
    EXPECT_EQ(count("Blow"), 2);
    animator.play("Attack", 0, 0.5f);
    animator.update(0.7f);
    EXPECT_EQ(count("Blow"), 2) << "started past the blow";
    EXPECT_EQ(count("EndAttack"), 2);
}

TEST_F(AnimatorEvents, BothStatesOfABlendFireWhileTheirTimePasses) {
    std::vector<AnimationEventData> fired;
    animator.setEventSink([&](const AnimationEventData& e) { fired.push_back(e); });
    // Starting at 0.25 leaves the blow at 0.4 still ahead, so it can fall due while Attack is
    // fading out.
    animator.play("Attack", 0, 0.25f);
    animator.crossFade("Step", 0.25f, 0);
    animator.update(0.125f);  // Attack 0.375, Step 0.25 (of its loop)
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].event->method, "Step");
    EXPECT_FALSE(fired[0].fadingOut);
    // The blend ends 0.125 s into this frame: Attack plays on to 0.5 only (its blow), while
    // Step plays the whole frame to 1.5 (its second step).
    animator.update(0.625f);
    ASSERT_EQ(fired.size(), 3u);
    // Events of the state being left come before those of the state being entered.
    EXPECT_EQ(fired[1].event->method, "Blow");
    EXPECT_TRUE(fired[1].fadingOut);
    EXPECT_EQ(fired[2].event->method, "Step");
    EXPECT_FALSE(animator.isInTransition(0));
    animator.update(1.0f);
    for (const AnimationEventData& e : fired) EXPECT_NE(e.event->method, "EndAttack") << "the left state stops with the blend";
}

TEST_F(AnimatorEvents, DisabledAnimatorNeitherAdvancesNorFires) {
    animator.play("Attack");
    animator.setEnabled(false);
    // 0.7 s would pass the blow. The time is not saved up: after enabling, the clip starts from 0
    // and fires Blow once.
    animator.update(0.7f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(animator.firedEvents().empty());
    EXPECT_FLOAT_EQ(animator.normalizedTime(0), 0.0f);
    animator.setEnabled(true);
    animator.update(0.7f);
    EXPECT_EQ(calls, std::vector<std::string>{"Blow"});
}

TEST_F(AnimatorEvents, CarryTheirArgumentAndOrigin) {
    animator.play("Attack");
    animator.update(0.5f);
    ASSERT_EQ(animator.firedEvents().size(), 1u);
    // Refers into the list that the next update replaces, so it must be read before then.
    const AnimationEventData& blow = animator.firedEvents()[0];
    EXPECT_EQ(blow.event->argument, AnimationEventArgument::Int);
    EXPECT_EQ(blow.event->intArg, 7);
    EXPECT_EQ(blow.event->index, 1u);
    EXPECT_EQ(blow.layer, 0);
    EXPECT_EQ(blow.state, animator.controller().stateIndex(0, "Attack"));

    animator.play("Step");
    animator.update(0.125f);
    ASSERT_EQ(animator.firedEvents().size(), 1u);
    EXPECT_EQ(animator.firedEvents()[0].event->stringArg, "left");
    // Even an update of no length clears the list.
    animator.update(0.0f);
    EXPECT_TRUE(animator.firedEvents().empty()) << "the list holds the last update only";
}

TEST_F(AnimatorEvents, SinkChangesTakeEffectInTheNextUpdate) {
    LogCapture log;
    std::vector<std::string> later;
    // The sink does three things from within an update. Its play takes effect, its nested update
    // is refused with a warning, and its replacement sink waits, so the running sink still gets
    // EndAttack after Blow.
    animator.setEventSink([&](const AnimationEventData& e) {
        calls.push_back(e.event->method);
        animator.play("Idle");
        animator.update(1.0f);
        animator.setEventSink([&](const AnimationEventData& next) { later.push_back(next.event->method); });
    });
    animator.play("Attack");
    // One update from 0 to 0.99 crosses both 0.4 and 0.95, which puts a second event in line
    // behind the sink's changes.
    animator.update(0.99f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Blow", "EndAttack"})) << "both crossed in the update that ran";
    EXPECT_TRUE(animator.isInState(0, "Idle"));
    EXPECT_TRUE(log.contains("update called from its own event sink", LogLevel::Warning));

    // The new sink receives this blow, and the old list stays at two entries.
    animator.play("Attack", 0, 0.0f);
    animator.update(0.5f);
    EXPECT_EQ(later, std::vector<std::string>{"Blow"});
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace platform
