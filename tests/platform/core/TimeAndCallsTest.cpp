// Game time, fixed steps, clocks, delayed calls by name, scene events and messages.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Timeline.h"
#include "tests/platform/core/Probe.h"

namespace {

using namespace platform;
using gloam_test::journal;
using gloam_test::Probe;

// Ticks a world by hand with chosen frame lengths and checks what time does to components, delayed
// calls, scene events and messages. Calls go out by method name, and Probe writes each one it
// receives into the shared journal as "object:method", with the argument after it if there is one.
// This helper counts entries that match in full, so "p:Count 5" is not found by "p:Count". Wrong
// names and arguments cannot fail at compile time here, so those tests read the captured log
// instead.
int countOf(const std::string& entry) {
    return int(std::count(journal().begin(), journal().end(), entry));
}

class CallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe = world.createObject("p")->addComponent<Probe>();
        // A fixed step of 100 s keeps fixed updates out of the tests that do not set their own;
        // the longest run here is about 59 s.
        world.time().setFixedDeltaTime(100.f);
        // Comes last so that entries written while the probe was being set up, or by earlier
        // tests, are not counted.
        journal().clear();
    }
    World world;
    Probe* probe = nullptr;
};

// The first frame gives 0.04 × 0.5 = 0.02 s. The hitch is cut to 0.1 s before scaling, which gives
// 0.05 s, while real time takes the full second and reaches 1.04 s.
TEST_F(CallsTest, FrameTimeIsScaledAndClampedRealTimeIsNot) {
    world.time().setTimeScale(0.5f);
    world.tick(0.04f);
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.04f);
    world.tick(1.0f);  // a hitch
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.05f) << "clamped to 0.1 s, then scaled";
    EXPECT_NEAR(world.time().realtimeSinceStartup(), 1.04, 1e-9);
    EXPECT_EQ(world.time().frameCount(), 2);
}

TEST_F(CallsTest, FixedStepsFollowAnAccumulatorOfScaledTime) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    auto* c = world.createObject("c")->addComponent<Counter>();
    // Replaces the fixture's 100 s step; without this the short frames below would give no fixed
    // updates at all.
    world.time().setFixedDeltaTime(0.02f);
    world.tick(0.05f);  // 2 steps, 0.01 carried
    EXPECT_EQ(c->steps, 2);
    world.tick(0.01f);  // carried 0.01 + 0.01 = one more
    EXPECT_EQ(c->steps, 3);
    world.time().setTimeScale(0);
    world.runFrames(10, 0.05f);
    EXPECT_EQ(c->steps, 3) << "no fixed steps while time is frozen";
}

TEST_F(CallsTest, DelayedCallWaitsOutAFrozenTimeScale) {
    probe->invoke("Ping", 3.f);
    world.runFrames(100, 0.02f);  // 2 s
    world.time().setTimeScale(0);
    // Ten seconds of frames at scale 0 add nothing to the two seconds already waited, so one more
    // second of game time is still needed.
    world.runFrames(500, 0.02f);
    EXPECT_EQ(countOf("p:Ping"), 0);
    world.time().setTimeScale(1);
    world.runFrames(49, 0.02f);  // 2.98 s of game time
    EXPECT_EQ(countOf("p:Ping"), 0);
    world.tick(0.02f);  // 3.00 s
    EXPECT_EQ(countOf("p:Ping"), 1);
}

// Calls fall due at 0.1 s, 1.1 s and so on. The 59th is due at 58.1 s and the 60th at 59.1 s,
// which is frame 2955. If the period slipped by even one frame over that minute, the last call
// would miss its tick.
TEST_F(CallsTest, RepeatingCallKeepsItsPhase) {
    probe->invokeRepeating("Ping", 0.1f, 1.f);
    world.runFrames(2954, 0.02f);  // 59.08 s
    EXPECT_EQ(countOf("p:Ping"), 59);
    world.tick(0.02f);  // 59.10 s
    EXPECT_EQ(countOf("p:Ping"), 60);
}

TEST_F(CallsTest, CancelByNameStopsExactlyThoseCalls) {
    Probe* other = world.createObject("q")->addComponent<Probe>();
    probe->invoke("Ping", 0.5f);
    // A single and a repeating call under the same name: one cancel has to remove both, and leave
    // the other probe's Ping alone.
    probe->invokeRepeating("Ping", 0.1f, 0.1f);
    other->invoke("Ping", 0.5f);
    world.createObject("r");
    EXPECT_TRUE(probe->isInvoking("Ping"));
    probe->cancelInvoke("Ping");
    EXPECT_FALSE(probe->isInvoking("Ping"));
    EXPECT_TRUE(other->isInvoking("Ping"));
    // One second of frames, enough for the other probe's call at 0.5 s and for any call wrongly
    // left over.
    world.runFrames(50, 0.02f);
    EXPECT_EQ(countOf("p:Ping"), 0);
    EXPECT_EQ(countOf("q:Ping"), 1);
}

// Nine frames make 0.18 s and the tenth reaches 0.2 s, with the object inactive throughout. The
// second call is due 0.1 s later, but its component is destroyed first, so the count stays at 1
// and nothing stays pending.
TEST_F(CallsTest, DelayedCallsIgnoreDeactivationButDieWithTheComponent) {
    probe->invoke("Ping", 0.2f);
    probe->gameObject()->setActive(false);
    world.runFrames(9, 0.02f);
    EXPECT_EQ(countOf("p:Ping"), 0);
    world.tick(0.02f);
    EXPECT_EQ(countOf("p:Ping"), 1) << "runs at 0.2 s on an inactive object";
    probe->gameObject()->setActive(true);
    probe->invoke("Ping", 0.1f);
    world.destroy(probe->gameObject());
    world.runFrames(20, 0.02f);
    EXPECT_EQ(countOf("p:Ping"), 1);
    EXPECT_EQ(world.delayedCalls().pendingCount(), 0u);
}

TEST_F(CallsTest, CallsScheduledOrCancelledFromACallAreSafe) {
    // Changes the list of delayed calls from inside one of them: each run of Again adds a new call
    // and removes another.
    struct Chain : Component {
        int runs = 0;
        void Again() {
            ++runs;
            invoke("Again", 0);  // due now, but runs at the next flush
            // Other is due in the same flush, right after Again, so the cancel must hold even for
            // a call whose time has already come.
            cancelInvoke("Other");
        }
        void Other() { ADD_FAILURE() << "cancelled from inside the flush"; }
    };
    // Static, so the type is registered once even if the test body runs again in the same process.
    static const TypeInfo* t = registerType<Chain, Component>("CallsChain", [](TypeBuilder<Chain>& b) {
        b.method("Again", &Chain::Again);
        b.method("Other", &Chain::Other);
    });
    ASSERT_TRUE(t);
    auto* c = world.createObject("c")->addComponent<Chain>();
    c->invoke("Again", 0);
    c->invoke("Other", 0);
    world.tick(0.02f);
    // One run per tick. If a call added with delay 0 ran in the same flush, Again would keep
    // scheduling itself and the flush would not end.
    EXPECT_EQ(c->runs, 1);
    world.tick(0.02f);
    EXPECT_EQ(c->runs, 2);
}

// No tick is needed: the name and the argument are checked when the call is scheduled, and a
// refused call is not kept as pending.
TEST_F(CallsTest, BadDelayedCallsAreLoggedNotCrashed) {
    LogCapture log;
    probe->invoke("NoSuchMethod", 1.f);
    probe->invoke("Count", 1.f);  // takes an int; delayed calls pass none
    EXPECT_TRUE(log.contains("no method 'NoSuchMethod'", LogLevel::Error));
    EXPECT_TRUE(log.contains("'Count' takes an int", LogLevel::Error));
    EXPECT_EQ(world.delayedCalls().pendingCount(), 0u);
}

TEST_F(CallsTest, TimelineFollowsItsNamedClock) {
    auto* tl = world.createObject("enemy")->addComponent<Timeline>();
    tl->clock = "enemy";
    // The timeline and the clock are joined by name alone. The scale of 0.3 turns a 0.02 s frame
    // into 0.006 s, while the probe's object, which has no timeline, stays at 1.
    world.clocks().get("enemy").localTimeScale = 0.3f;
    world.tick(0.02f);
    EXPECT_FLOAT_EQ(tl->deltaTime(), 0.006f);
    EXPECT_FLOAT_EQ(Timeline::scaleOf(*tl->gameObject()), 0.3f);
    EXPECT_FLOAT_EQ(Timeline::scaleOf(*probe->gameObject()), 1.f);
}

TEST_F(CallsTest, SceneEventCallsFixedAndPassedArgumentsAndSkipsMissingTargets) {
    GameObject* target = probe->gameObject();
    GameObject* gone = world.createObject("gone");
    gone->addComponent<Probe>();
    SceneEvent ev;
    ev.calls.push_back({Ref<GameObject>(target), "Probe", "Count", EventArgMode::Fixed, Arg::ofInt(5), {}, nullptr, nullptr});
    ev.calls.push_back({Ref<GameObject>(gone), "Probe", "Ping", EventArgMode::None, {}, {}, nullptr, nullptr});
    ev.calls.push_back({Ref<GameObject>(target), "Probe", "Count", EventArgMode::Passed, {}, {}, nullptr, nullptr});
    // The type name GameObject aims the call at the object itself instead of one of its
    // components. It stands last, so the object is still active for the Count calls before it.
    ev.calls.push_back({Ref<GameObject>(target), "GameObject", "setActive", EventArgMode::Fixed, Arg::ofBool(false), {}, nullptr, nullptr});
    // Bound while every target still exists; the second target is destroyed afterwards, so its
    // absence has to be noticed when the event is raised.
    ASSERT_TRUE(ev.bind("test event"));
    world.destroy(gone);
    world.tick(0.02f);
    LogCapture log;
    // The Passed call receives the 9, while the Fixed one keeps its own 5.
    ev.raise(9);
    EXPECT_EQ(countOf("p:Count 5"), 1);
    EXPECT_EQ(countOf("p:Count 9"), 1);
    EXPECT_EQ(countOf("gone:Ping"), 0);
    EXPECT_TRUE(log.contains("target object is missing"));
    EXPECT_FALSE(target->activeSelf());
}

// Each call is wrong in its own way: the type, the method, the kind of the fixed argument. Binding
// goes on past the first fault, so one pass reports all three.
TEST_F(CallsTest, SceneEventBindReportsWhatDoesNotResolve) {
    SceneEvent ev;
    ev.calls.push_back({Ref<GameObject>(probe->gameObject()), "NoType", "Ping", EventArgMode::None, {}, {}, nullptr, nullptr});
    ev.calls.push_back({Ref<GameObject>(probe->gameObject()), "Probe", "Nope", EventArgMode::None, {}, {}, nullptr, nullptr});
    ev.calls.push_back({Ref<GameObject>(probe->gameObject()), "Probe", "Count", EventArgMode::Fixed, Arg::ofString("x"), {}, nullptr, nullptr});
    LogCapture log;
    EXPECT_FALSE(ev.bind("door 'front'"));
    EXPECT_TRUE(log.contains("door 'front': event call to unknown component type 'NoType'"));
    EXPECT_TRUE(log.contains("has no method 'Nope'"));
    EXPECT_TRUE(log.contains("Probe.Count takes an int but the event gives a string"));
    ev.raise();  // must not crash or call anything wrong
    EXPECT_TRUE(journal().empty());
}

// A damage relay raises an int; brains take their hits as floats. Only that one widening is made.
TEST_F(CallsTest, AnIntReachesAFloatMethodButNoOtherKindIsConverted) {
    GameObject* target = probe->gameObject();
    SceneEvent ev;
    ev.calls.push_back({Ref<GameObject>(target), "Probe", "Scale", EventArgMode::Passed, {}, {}, nullptr, nullptr});
    ev.calls.push_back({Ref<GameObject>(target), "Probe", "Scale", EventArgMode::Fixed, Arg::ofInt(2), {}, nullptr, nullptr});
    ASSERT_TRUE(ev.bind("relay"));
    ev.raise(40);
    // std::to_string writes a float with six decimals, hence 40.000000 for the int 40.
    EXPECT_EQ(countOf("p:Scale 40.000000"), 1);
    EXPECT_EQ(countOf("p:Scale 2.000000"), 1);

    SceneEvent narrowing;
    // A fixed argument is known at binding and refused there. A passed one is known only when the
    // event is raised, so the next call gets its error then.
    narrowing.calls.push_back({Ref<GameObject>(target), "Probe", "Count", EventArgMode::Fixed, Arg::ofFloat(1.5f), {}, nullptr, nullptr});
    narrowing.calls.push_back({Ref<GameObject>(target), "Probe", "Count", EventArgMode::Passed, {}, {}, nullptr, nullptr});
    LogCapture log;
    EXPECT_FALSE(narrowing.bind("relay"));
    EXPECT_TRUE(log.contains("relay: Probe.Count takes an int but the event gives a float", LogLevel::Error));
    // A silent conversion would turn both 1.5 and true into 1, which is why "p:Count 1" is the
    // entry that must not appear.
    narrowing.raise(1.5f);
    narrowing.raise(true);
    EXPECT_TRUE(log.contains("method 'Count' takes an int but was called with a float", LogLevel::Error));
    EXPECT_TRUE(log.contains("method 'Count' takes an int but was called with a bool", LogLevel::Error));
    EXPECT_EQ(countOf("p:Count 1"), 0);
}

TEST_F(CallsTest, MessageReachesEveryComponentThatHasTheMethod) {
    GameObject* g = probe->gameObject();
    auto* second = g->addComponent<Probe>();
    // Both probes sit on one object and would sign with the same name; the label tells their
    // entries apart.
    second->label = "second";
    g->addComponent<Timeline>();
    LogCapture log;
    g->sendMessage("Ping");
    EXPECT_EQ(countOf("p:Ping"), 1);
    EXPECT_EQ(countOf("second:Ping"), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0u) << "components without the method are simply passed over";
    g->sendMessage("Count", Arg::ofString("wrong"));
    EXPECT_TRUE(log.contains("method 'Count' takes an int but was called with a string", LogLevel::Error));
    // The second Ping goes to an inactive object, so the count from the first one must stay at 1.
    g->setActive(false);
    g->sendMessage("Ping");
    EXPECT_EQ(countOf("p:Ping"), 1) << "inactive objects get no messages";
}

// The warning is remembered by message name and list of component types, not by object: twin has
// the same components as the probe's object and adds no warning, while bare has others and does.
TEST_F(CallsTest, AMessageNothingAnswersIsLoggedOncePerNameAndComponentTypes) {
    GameObject* g = probe->gameObject();
    GameObject* twin = world.createObject("twin");
    twin->addComponent<Probe>();
    GameObject* bare = world.createObject("bare");
    GameObject* asleep = world.createObject("asleep");
    asleep->setActive(false);
    LogCapture log;
    const auto warnings = [&] { return log.count(LogLevel::Warning); };

    struct Step {
        GameObject* target;
        const char* method;
        MessageReceiver receiver;
        // The running total since the capture began, not the number this step adds, so the rows
        // depend on their order.
        std::size_t warningsAfter;
        const char* why;
    };
    // Hit and Quiet appear in no other row, so a warning for either would be a first one and would
    // raise the total.
    const Step steps[] = {
        {g, "Nope", MessageReceiver::Required, 1, "nothing answers"},
        {g, "Nope", MessageReceiver::Required, 1, "said once"},
        {twin, "Nope", MessageReceiver::Required, 1, "same name, same component types"},
        {g, "Other", MessageReceiver::Required, 2, "another name"},
        {bare, "Nope", MessageReceiver::Required, 3, "other component types"},
        {g, "Ping", MessageReceiver::Required, 3, "answered"},
        {bare, "Hit", MessageReceiver::Optional, 3, "the call may find nothing"},
        {asleep, "Quiet", MessageReceiver::Required, 3, "an inactive object takes no messages at all"},
    };
    for (const Step& s : steps) {
        s.target->sendMessage(s.method, {}, s.receiver);
        EXPECT_EQ(warnings(), s.warningsAfter) << s.target->name() << "." << s.method << ": " << s.why;
    }
    // The types are listed as they sit on the object, with the Transform it has from the start
    // before the added Probe.
    EXPECT_TRUE(
        log.contains("GameObject 'p' (Transform, Probe): nothing answers the message 'Nope'", LogLevel::Warning));
    EXPECT_EQ(countOf("p:Ping"), 1);
}

}  // namespace
