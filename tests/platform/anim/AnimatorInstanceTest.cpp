/*
 * Drives animators built from small JSON controllers through conditions, triggers, exit times,
 * cross-fades, speed, layers and bad calls. A test sets parameters or calls play() and
 * crossFade(), moves the clock with update(), then reads back the state, the normalized time or a
 * trigger. Tables of cases run through parameterized fixtures, while single tests share a few
 * controller strings. Animators are built anew for each test or case, so no state passes between
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/anim/AnimatorInstance.h"
#include "platform/core/Log.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace platform {
namespace {

using animtest::controllerFrom;

// --- conditions -------------------------------------------------------------------------------

struct ConditionCase {
    const char* name;
    const char* parameter;  // JSON of parameter "p"
    const char* condition;  // JSON of the condition on "p"
    // Empty where the parameter's starting value is under test. The test body checks for that
    // first, because calling an empty std::function throws.
    std::function<void(AnimatorInstance&)> set;
    bool transitions;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure; without
// it the struct's raw bytes would be printed.
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class AnimatorCondition : public testing::TestWithParam<ConditionCase> {};

// Puts the case's parameter and condition into a controller whose transition from A to B has no
// exit time and no duration, so a single update decides it on the condition alone.
TEST_P(AnimatorCondition, DecidesTheTransition) {
    const ConditionCase& c = GetParam();
    const auto controller = controllerFrom(std::string(R"({ "parameters": [ )") + c.parameter + R"( ],
        "layers": [ { "name": "Base", "states": [ { "name": "A", "length": 1, "loop": true }, { "name": "B", "length": 1 } ],
                      "transitions": [ { "from": "A", "to": "B", "conditions": [ )" + c.condition + " ] } ] } ] }");
    AnimatorInstance a(controller);
    if (c.set) c.set(a);
    a.update(0.1f);
    EXPECT_EQ(a.currentState(0), c.transitions ? "B" : "A");
}

#define BOOL_P R"({ "name": "p", "type": "bool" })"
#define INT_P R"({ "name": "p", "type": "int" })"
#define FLOAT_P R"({ "name": "p", "type": "float" })"
#define TRIGGER_P R"({ "name": "p", "type": "trigger" })"

// The setters hold their value by copy, so they can wait in the table until the test runs. They
// write to "p", the name used in the JSON macros above.
auto setBool(bool v) { return [v](AnimatorInstance& a) { a.setBool("p", v); }; }
auto setInt(int v) { return [v](AnimatorInstance& a) { a.setInt("p", v); }; }
auto setFloat(float v) { return [v](AnimatorInstance& a) { a.setFloat("p", v); }; }

// The cases at a threshold pin greater and less as strict: 2 > 2 and 2 < 2 both stay in A. With
// threshold 2.5 an int of 3 has to pass, which it would not if the threshold were rounded to 3.
// FloatGreaterAtThreshold needs a comparison in float: 0.1f is slightly more than the double 0.1,
// so an unrounded double threshold would let it through.
INSTANTIATE_TEST_SUITE_P(
    EachKindAndMode, AnimatorCondition,
    testing::Values(
        ConditionCase{"IfFalse", BOOL_P, R"({ "parameter": "p", "mode": "if" })", nullptr, false},
        ConditionCase{"IfTrue", BOOL_P, R"({ "parameter": "p", "mode": "if" })", setBool(true), true},
        ConditionCase{"IfNotTrue", BOOL_P, R"({ "parameter": "p", "mode": "ifNot" })", setBool(true), false},
        ConditionCase{"IfNotFalse", BOOL_P, R"({ "parameter": "p", "mode": "ifNot" })", nullptr, true},
        ConditionCase{"TriggerUnset", TRIGGER_P, R"({ "parameter": "p", "mode": "if" })", nullptr, false},
        ConditionCase{"TriggerSet", TRIGGER_P, R"({ "parameter": "p", "mode": "if" })",
                      [](AnimatorInstance& a) { a.setTrigger("p"); }, true},
        ConditionCase{"TriggerSetThenReset", TRIGGER_P, R"({ "parameter": "p", "mode": "if" })",
                      [](AnimatorInstance& a) { a.setTrigger("p"); a.resetTrigger("p"); }, false},
        ConditionCase{"IntGreaterAtThreshold", INT_P, R"({ "parameter": "p", "mode": "greater", "threshold": 2 })", setInt(2), false},
        ConditionCase{"IntGreaterAbove", INT_P, R"({ "parameter": "p", "mode": "greater", "threshold": 2 })", setInt(3), true},
        ConditionCase{"IntGreaterFractional", INT_P, R"({ "parameter": "p", "mode": "greater", "threshold": 2.5 })", setInt(3), true},
        ConditionCase{"IntLessAtThreshold", INT_P, R"({ "parameter": "p", "mode": "less", "threshold": 2 })", setInt(2), false},
        ConditionCase{"IntLessBelow", INT_P, R"({ "parameter": "p", "mode": "less", "threshold": 2 })", setInt(1), true},
        ConditionCase{"IntEqualsBelow", INT_P, R"({ "parameter": "p", "mode": "equals", "threshold": 2 })", setInt(1), false},
        ConditionCase{"IntEqualsEqual", INT_P, R"({ "parameter": "p", "mode": "equals", "threshold": 2 })", setInt(2), true},
        ConditionCase{"IntEqualsAbove", INT_P, R"({ "parameter": "p", "mode": "equals", "threshold": 2 })", setInt(3), false},
        ConditionCase{"IntNotEqualEqual", INT_P, R"({ "parameter": "p", "mode": "notEqual", "threshold": 2 })", setInt(2), false},
        ConditionCase{"IntNotEqualOther", INT_P, R"({ "parameter": "p", "mode": "notEqual", "threshold": 2 })", setInt(-2), true},
        ConditionCase{"FloatGreaterAtThreshold", FLOAT_P, R"({ "parameter": "p", "mode": "greater", "threshold": 0.1 })", setFloat(0.1f), false},
        ConditionCase{"FloatGreaterAbove", FLOAT_P, R"({ "parameter": "p", "mode": "greater", "threshold": 0.1 })", setFloat(0.1001f), true},
        ConditionCase{"FloatLessAtThreshold", FLOAT_P, R"({ "parameter": "p", "mode": "less", "threshold": 0.6 })", setFloat(0.6f), false},
        ConditionCase{"FloatLessBelow", FLOAT_P, R"({ "parameter": "p", "mode": "less", "threshold": 0.6 })", setFloat(0.5999f), true},
        ConditionCase{"FloatLessNegative", FLOAT_P, R"({ "parameter": "p", "mode": "less", "threshold": 0 })", setFloat(-1.0f), true}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// While dead is true the first update stays in A and leaves the trigger pending. The second update
// reaches B without another setTrigger(). getBool() reads triggers as well as bools.
TEST(AnimatorConditions, AllConditionsOfATransitionMustHold) {
    AnimatorInstance a(controllerFrom(R"({ "parameters": [ { "name": "dead", "type": "bool" }, { "name": "hit", "type": "trigger" } ],
        "layers": [ { "name": "Base", "states": [ { "name": "A", "length": 1, "loop": true }, { "name": "B", "length": 1 } ],
          "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "hit", "mode": "if" },
                                                                    { "parameter": "dead", "mode": "ifNot" } ] } ] } ] })"));
    a.setBool("dead", true);
    a.setTrigger("hit");
    a.update(0.1f);
    EXPECT_EQ(a.currentState(0), "A");
    EXPECT_TRUE(a.getBool("hit")) << "a trigger is consumed only by a transition that is taken";
    a.setBool("dead", false);
    a.update(0.1f);
    EXPECT_EQ(a.currentState(0), "B");
}

// --- triggers ---------------------------------------------------------------------------------

const char* kTriggerMachine = R"({ "parameters": [ { "name": "go", "type": "trigger" } ],
    "layers": [ { "name": "Base", "states": [ { "name": "A", "length": 1, "loop": true }, { "name": "B", "length": 1 } ],
      "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "go", "mode": "if" } ] },
                       { "from": "B", "to": "A", "exitTime": 0.5 } ] } ] })";

// The first update enters B at time 0; the next two bring it to 0.5, its exit time, and so back to
// A.
TEST(AnimatorTrigger, IsConsumedByTheTransitionThatUsesIt) {
    AnimatorInstance a(controllerFrom(kTriggerMachine));
    a.setTrigger("go");
    a.update(0.25f);
    EXPECT_EQ(a.currentState(0), "B");
    EXPECT_FALSE(a.getBool("go"));
    a.update(0.25f);
    a.update(0.25f);
    EXPECT_EQ(a.currentState(0), "A");
    // If the trigger were still set, the layer would go round in cycles of three updates, two in B
    // and one in A, and be in B after the eighth.
    for (int i = 0; i < 8; ++i) a.update(0.25f);
    EXPECT_EQ(a.currentState(0), "A") << "one trigger, one transition";
}

// B's only transition waits for its exit time and doesn't test the trigger, so that stays pending.
// The second update lands in A but doesn't go on to B in the same call; A's own transition is
// taken one update later.
TEST(AnimatorTrigger, StaysSetUntilAStateThatTestsItIsReached) {
    AnimatorInstance a(controllerFrom(kTriggerMachine));
    a.play("B");
    a.setTrigger("go");
    a.update(0.25f);
    EXPECT_EQ(a.currentState(0), "B");
    EXPECT_TRUE(a.getBool("go"));
    a.update(0.25f);  // B reaches its exit time
    EXPECT_EQ(a.currentState(0), "A");
    a.update(0.25f);
    EXPECT_EQ(a.currentState(0), "B");
    EXPECT_FALSE(a.getBool("go"));
}

// Hit lasts one second, so its normalized time equals its seconds. It has played to 0.5 when the
// second trigger comes. The 0.25 s update then either restarts it at 0 and uses up the trigger, or
// lets it run on to 0.75 and leaves the trigger set.
TEST(AnimatorTrigger, AnyStateTransitionRestartsItsOwnTargetOnlyWhenAllowed) {
    for (const bool toSelf : {false, true}) {
        AnimatorInstance a(controllerFrom(std::string(R"({ "parameters": [ { "name": "hit", "type": "trigger" } ],
            "layers": [ { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Hit", "length": 1 } ],
              "transitions": [ { "from": "AnyState", "to": "Hit", "canTransitionToSelf": )") + (toSelf ? "true" : "false") +
            R"(, "conditions": [ { "parameter": "hit", "mode": "if" } ] } ] } ] })"));
        a.setTrigger("hit");
        a.update(0.25f);
        ASSERT_EQ(a.currentState(0), "Hit");
        a.update(0.5f);
        a.setTrigger("hit");
        a.update(0.25f);
        EXPECT_EQ(a.currentState(0), "Hit");
        EXPECT_FLOAT_EQ(a.normalizedTime(0), toSelf ? 0.0f : 0.75f) << "canTransitionToSelf " << toSelf;
        EXPECT_EQ(a.getBool("hit"), !toSelf);
    }
}

// --- exit time --------------------------------------------------------------------------------

struct ExitCase {
    const char* name;
    bool loop;
    // Normalized, not in seconds; A is one second long, so here the two are equal.
    float exitTime;
    float dt;
    int conditionFromUpdate;  // the bool condition is set before this update; 0: from the start
    int takenAtUpdate;        // the first update after which the layer is in B
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class AnimatorExitTime : public testing::TestWithParam<ExitCase> {};

TEST_P(AnimatorExitTime, GatesTheTransition) {
    const ExitCase& c = GetParam();
    AnimatorInstance a(controllerFrom(std::string(R"({ "parameters": [ { "name": "ok", "type": "bool" } ],
        "layers": [ { "name": "Base", "states": [ { "name": "A", "length": 1, "loop": )") + (c.loop ? "true" : "false") +
        R"( }, { "name": "B", "length": 1, "loop": true } ],
          "transitions": [ { "from": "A", "to": "B", "exitTime": )" + std::to_string(c.exitTime) +
        R"(, "conditions": [ { "parameter": "ok", "mode": "if" } ] } ] } ] })"));
    // The state is checked before each update as well as after the last, so a transition taken too
    // early fails just like one taken too late.
    for (int update = 1; update <= c.takenAtUpdate; ++update) {
        if (update == std::max(c.conditionFromUpdate, 1)) a.setBool("ok", true);
        ASSERT_EQ(a.currentState(0), "A") << "taken early, before update " << update;
        a.update(c.dt);
    }
    EXPECT_EQ(a.currentState(0), "B") << "not taken at update " << c.takenAtUpdate;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorExitTime,
    testing::Values(
        // 0.625 is before 0.75, 0.75 is at it.
        ExitCase{"OnceClipReachesIt", false, 0.75f, 0.125f, 0, 6},
        ExitCase{"InTheFirstLoop", true, 0.75f, 0.125f, 0, 6},
        // A finished clip holds its end: a condition that comes late still leaves.
        ExitCase{"LateConditionAfterTheEnd", false, 0.5f, 0.25f, 5, 5},
        // A loop's exit point recurs: the condition turns true in the loop's first half at 1.0,
        // so the state waits for 1.5.
        ExitCase{"LateConditionWaitsForTheNextLoop", true, 0.5f, 0.25f, 4, 6},
        ExitCase{"LateConditionInTheSameLoopIsInTime", true, 0.5f, 0.25f, 3, 3},
        // From 0 straight to 1.125: the exit point 0.5 was passed on the way.
        ExitCase{"LongFramePassesThePointIntoTheNextLoop", true, 0.5f, 1.125f, 0, 1},
        // Above 1 on a loop means "after that many loops".
        ExitCase{"AfterTwoLoops", true, 2.0f, 0.5f, 0, 4}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// --- cross-fades and play ---------------------------------------------------------------------

const char* kTwoStates = R"({ "parameters": [ { "name": "rate", "type": "float", "default": 1 }, { "name": "go", "type": "bool" } ],
    "layers": [ { "name": "Base", "states": [ { "name": "A", "length": 1, "loop": true },
                                              { "name": "B", "length": 2, "loop": true, "speedParameter": "rate" } ],
      "transitions": [ { "from": "A", "to": "B", "duration": 0.25, "conditions": [ { "parameter": "go", "mode": "if" } ] } ] } ] })";

// Both states play during the fade. In the first 0.125 s A goes from 0.5 to 0.625, while B, two
// seconds long, gets 0.125 / 2 = 0.0625. The source stays the current state until the fade ends;
// then the target takes over at 0.25 / 2 = 0.125 and the next state's name is empty.
TEST(AnimatorCrossFade, ReportsTheBlendThenLandsInTheTarget) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.update(0.5f);
    ASSERT_TRUE(a.crossFade("B", 0.25f, 0));
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_EQ(a.currentState(0), "A");
    EXPECT_EQ(a.nextState(0), "B");
    a.update(0.125f);
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_TRUE(a.isInState(0, "A"));
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.625f);
    EXPECT_FLOAT_EQ(a.nextNormalizedTime(0), 0.0625f);
    a.update(0.125f);
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_TRUE(a.isInState(0, "B"));
    EXPECT_EQ(a.nextState(0), "");
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.125f) << "the target played during the blend";
}

// The update that starts a controller transition adds none of its time to the blend, so the next
// two make 0.125 + 0.0625 = 0.1875 s. Had the first one counted, the blend would be over after the
// second update.
TEST(AnimatorCrossFade, DataTransitionBlendsForItsDuration) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.setBool("go", true);
    a.update(0.125f);
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_EQ(a.nextState(0), "B");
    a.update(0.125f);
    a.update(0.0625f);
    EXPECT_TRUE(a.isInTransition(0)) << "0.1875 s of a 0.25 s blend";
    a.update(0.0625f);
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_TRUE(a.isInState(0, "B"));
}

// Four steps of 0.125 s finish the 0.5 s fade only if the repeated calls leave the running blend
// alone; restarted each time, it would never get past 0.125. Fading to the state already current
// starts no blend.
TEST(AnimatorCrossFade, RepeatedEveryFrameDoesNotRestartTheBlend) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    for (int i = 0; i < 4; ++i) {
        a.crossFade("B", 0.5f, 0);
        a.update(0.125f);
    }
    EXPECT_TRUE(a.isInState(0, "B"));
    a.crossFade("B", 0.5f, 0);
    EXPECT_FALSE(a.isInTransition(0)) << "already in B";
}

// B has played 0.5 of its 2 seconds when the second fade comes. It becomes the source at 0.25,
// although the first fade was only half done, and A becomes the target.
TEST(AnimatorCrossFade, InterruptingABlendGoesOnFromTheStateItWasEntering) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.crossFade("B", 1.0f, 0);
    a.update(0.5f);
    a.crossFade("A", 0.25f, 0);
    EXPECT_EQ(a.currentState(0), "B");
    EXPECT_EQ(a.nextState(0), "A");
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.25f);
    a.update(0.25f);
    EXPECT_TRUE(a.isInState(0, "A"));
    EXPECT_FALSE(a.isInTransition(0));
}

// Without a time, play() leaves the clock of a running state alone; with one it jumps there, even
// back to 0. Layer -1 leaves it to the animator to find a layer with that state.
TEST(AnimatorPlay, ContinuesAPlayingStateUnlessATimeIsGiven) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.update(0.5f);
    EXPECT_TRUE(a.play("A"));
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.5f);
    EXPECT_TRUE(a.play("A", 0, 0.0f));
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.0f);
    EXPECT_TRUE(a.play("B", -1, 0.25f));
    EXPECT_TRUE(a.isInState(0, "B"));
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.25f);
}

// Playing the target of a running fade ends the fade at once, and B keeps the 0.5 / 2 = 0.25 it
// has played.
TEST(AnimatorPlay, CancelsARunningBlend) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.crossFade("B", 1.0f, 0);
    a.update(0.5f);
    a.play("B");
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_TRUE(a.isInState(0, "B"));
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.25f) << "play without a time keeps the blend's target where it was";
}

// --- speed ------------------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    float animatorSpeed;
    float rate;  // B's speed parameter
    float dt;
    // Normalized on B's two seconds: dt * animatorSpeed * rate / 2, so BothMultiply gives 0.5 *
    // 0.5 * 3 / 2 = 0.375. A negative speed in either place counts as 0: playback holds still and
    // doesn't run backwards.
    float expectedTime;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class AnimatorSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(AnimatorSpeed, ScalesPlayback) {
    const SpeedCase& c = GetParam();
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.play("B");
    a.setSpeed(c.animatorSpeed);
    a.setFloat("rate", c.rate);
    a.update(c.dt);
    EXPECT_FLOAT_EQ(a.normalizedTime(0), c.expectedTime);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorSpeed,
    testing::Values(SpeedCase{"Normal", 1.0f, 1.0f, 0.5f, 0.25f}, SpeedCase{"SlowedAnimator", 0.5f, 1.0f, 0.5f, 0.125f},
                    SpeedCase{"FastState", 1.0f, 2.0f, 0.5f, 0.5f}, SpeedCase{"BothMultiply", 0.5f, 3.0f, 0.5f, 0.375f},
                    SpeedCase{"FrozenClock", 0.0f, 1.0f, 0.5f, 0.0f}, SpeedCase{"NegativeRateHolds", 1.0f, -1.0f, 0.5f, 0.0f},
                    SpeedCase{"NegativeAnimatorSpeedHolds", -2.0f, 1.0f, 0.5f, 0.0f}),
    [](const testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// At half speed the first update gives the 0.25 s fade just 0.125 s, so it needs a second one.
TEST(AnimatorSpeed, SlowsBlendsToo) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    a.setSpeed(0.5f);
    a.crossFade("B", 0.25f, 0);
    a.update(0.25f);
    EXPECT_TRUE(a.isInTransition(0));
    a.update(0.25f);
    EXPECT_FALSE(a.isInTransition(0));
}

// --- layers -----------------------------------------------------------------------------------

const char* kLayered = R"({ "layers": [
    { "name": "Base", "defaultState": "Walk",
      "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Walk", "length": 1, "loop": true, "tag": "Moving" } ] },
    { "name": "Upper", "weight": 0.5,
      "states": [ { "name": "Aim", "length": 1, "loop": true }, { "name": "Shoot", "length": 0.5 }, { "name": "Idle", "length": 4, "loop": true } ] } ] })";

// Base starts in Walk because of its defaultState; Upper names none and starts in Aim, its first
// state. Both layers have an Idle, so play() without a layer takes the one in layer 0 and leaves
// Upper alone.
TEST(AnimatorLayers, PlayEachOnTheirOwn) {
    AnimatorInstance a(controllerFrom(kLayered));
    EXPECT_TRUE(a.isInState(0, "Walk"));
    EXPECT_TRUE(a.hasTag(0, "Moving"));
    EXPECT_TRUE(a.isInState(1, "Aim"));
    EXPECT_EQ(a.layerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(a.layerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(a.layerWeight(1), 0.5f);

    EXPECT_TRUE(a.play("Idle"));  // the first layer with such a state
    EXPECT_TRUE(a.isInState(0, "Idle"));
    EXPECT_FALSE(a.hasTag(0, "Moving"));
    EXPECT_TRUE(a.isInState(1, "Aim"));
    EXPECT_TRUE(a.play("Shoot"));
    EXPECT_TRUE(a.isInState(1, "Shoot"));
    EXPECT_TRUE(a.play("Idle", 1));
    EXPECT_TRUE(a.isInState(1, "Idle"));

    // Both layers get the same 0.5 s, but Base's Idle is 1 s long and Upper's is 4 s, hence 0.5
    // and 0.125.
    a.update(0.5f);
    EXPECT_FLOAT_EQ(a.normalizedTime(0), 0.5f);
    EXPECT_FLOAT_EQ(a.normalizedTime(1), 0.125f);

    a.setLayerWeight(1, 1.5f);
    EXPECT_FLOAT_EQ(a.layerWeight(1), 1.0f);
    a.setLayerWeight(1, -0.5f);
    EXPECT_FLOAT_EQ(a.layerWeight(1), 0.0f);
}

// The weight goes back to the 0.5 given in the controller, not to 1 or to the 0 set here, and each
// layer returns to its starting state.
TEST(AnimatorReset, RestoresDefaults) {
    AnimatorInstance a(controllerFrom(kLayered));
    a.play("Idle", 0);
    a.play("Shoot", 1);
    a.setLayerWeight(1, 0.0f);
    a.update(0.25f);
    a.reset();
    EXPECT_TRUE(a.isInState(0, "Walk"));
    EXPECT_TRUE(a.isInState(1, "Aim"));
    EXPECT_FLOAT_EQ(a.normalizedTime(1), 0.0f);
    EXPECT_FLOAT_EQ(a.layerWeight(1), 0.5f);
}

// --- bad calls --------------------------------------------------------------------------------

TEST(AnimatorBadCalls, AreIgnoredAndReportedOnce) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        a.setBool("isShout", true);
        a.setBool("rate", true);
        EXPECT_FALSE(a.play("Run"));
        EXPECT_FALSE(a.isInState(3, "A"));
        a.setFloat(99, 1.0f);
    }
    EXPECT_FLOAT_EQ(a.getFloat("rate"), 1.0f);
    EXPECT_TRUE(a.isInState(0, "A"));
    // Five different mistakes repeated three times leave five warnings, one for each, so a wrong
    // call made every frame doesn't flood the log.
    EXPECT_EQ(log.count(LogLevel::Warning), 5u);
    EXPECT_TRUE(log.contains("animator 'test.json': setBool: no parameter 'isShout'", LogLevel::Warning));
    EXPECT_TRUE(log.contains("setBool: parameter 'rate' is a float, not a bool", LogLevel::Warning));
    EXPECT_TRUE(log.contains("play: no state 'Run' in any layer", LogLevel::Warning));
    EXPECT_TRUE(log.contains("isInState: layer 3 does not exist", LogLevel::Warning));
    EXPECT_TRUE(log.contains("setFloat: parameter id 99", LogLevel::Warning));
}

// A write by id shows up in a read by name. An unknown name gives -1, as 0 is a valid id.
TEST(AnimatorBadCalls, ParameterIdsReachTheSameValuesAsNames) {
    AnimatorInstance a(controllerFrom(kTwoStates));
    const int rate = a.parameterId("rate");
    ASSERT_GE(rate, 0);
    EXPECT_EQ(a.parameterId("nope"), -1);
    a.setFloat(rate, 2.0f);
    EXPECT_FLOAT_EQ(a.getFloat("rate"), 2.0f);
}

TEST(AnimatorBadCalls, NullControllerGivesAnInertAnimator) {
    // Has to exist before the animator, because the error is logged while the constructor runs.
    LogCapture log;
    AnimatorInstance a(nullptr);
    EXPECT_TRUE(log.contains("without a controller", LogLevel::Error));
    // With no controller there are no layers: state names come back empty, play() returns false,
    // and updates and setters are harmless.
    a.update(0.1f);
    a.setTrigger("Attack");
    EXPECT_EQ(a.layerCount(), 0);
    EXPECT_EQ(a.currentState(0), "");
    EXPECT_FALSE(a.play("Idle"));
}

}  // namespace
}  // namespace platform
