// Routines: waits on game time, real time, frames, end of frame and conditions; nesting;
// stopping with the object.

#include <gtest/gtest.h>

#include "platform/core/Routine.h"
#include "tests/platform/core/Probe.h"

namespace {

using namespace platform;

// Each routine of this component appends a word to steps around its waits, so a test can start
// one, tick the world in frames of 0.02 s and compare the words with the order it expects.
// Starting goes through startRoutine, and the world's routine list shows how many are still
// waiting. The fixture makes the world and the runner anew for each test, while the Probe journal
// is shared by the whole program.
class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;

    Routine waitGame(float s) {
        steps.push_back("begin");
        co_await WaitForSeconds{s};
        steps.push_back("game");
    }
    Routine waitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        steps.push_back("real");
    }
    Routine frames() {
        steps.push_back("f0");
        co_await NextFrame{};
        steps.push_back("f1");
        co_await EndOfFrame{};
        steps.push_back("eof");
        co_await NextFrame{};
        steps.push_back("f2");
    }
    Routine child() {
        steps.push_back("child in");
        co_await WaitForSeconds{0.1f};
        steps.push_back("child out");
    }
    Routine parent() {
        co_await child();
        steps.push_back("parent after child");
    }
    Routine until() {
        // The condition captures this and reads flag at each check, so the component has to
        // outlive the wait.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("flag");
    }
    // Off by default, so the tests that compare the whole of steps see no "late" entries unless
    // they ask for them.
    bool recordLate = false;
    void lateUpdate() override {
        if (recordLate) steps.push_back("late");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { runner = world.createObject("r")->addComponent<Runner>(); }
    World world;
    // Points at a component that lives in world, so it must not be used once its object is
    // destroyed.
    Runner* runner = nullptr;
};

// Nine frames make 0.18 s and the tenth makes 0.20 s, so the wait has to end on that tick and not
// one later.
TEST_F(RoutineTest, GameTimeWaitEndsOnTheBoundary) {
    runner->startRoutine(runner->waitGame(0.2f));
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    runner->setEnabled(false);  // disabling alone does not stop it
    world.runFrames(9, 0.02f);
    EXPECT_EQ(runner->steps.size(), 1u);
    world.tick(0.02f);
    EXPECT_EQ(runner->steps.back(), "game");
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

// Real time here is the unscaled frame time passed to tick, not the wall clock: 149 frames make
// 2.98 s and the next makes 3.00 s. With the scale at 0 the 0.1 s game wait gets no nearer its
// end.
TEST_F(RoutineTest, RealTimeWaitFinishesWhileGameTimeIsFrozen) {
    world.time().setTimeScale(0);
    runner->startRoutine(runner->waitReal(3.f));
    runner->startRoutine(runner->waitGame(0.1f));
    world.runFrames(149, 0.02f);
    EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "real"), 0);
    world.tick(0.02f);
    EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "real"), 1);
    EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "game"), 0);
}

// f0 is written at the start, before any tick. A NextFrame awaited at the end of the first frame
// resumes in the second, after update but before late update, so f2 precedes the second "late".
TEST_F(RoutineTest, FrameWaitsKeepTheirPlaceInTheFrame) {
    runner->recordLate = true;
    runner->startRoutine(runner->frames());
    world.tick(0.02f);  // f1 after update, eof after late update
    world.tick(0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"f0", "f1", "late", "eof", "f2", "late"}));
}

// The child's 0.1 s takes five frames. After four (0.08 s) the parent is still held, and in the
// fifth both finish within the same tick.
TEST_F(RoutineTest, AwaitingARoutineRunsItFirst) {
    runner->startRoutine(runner->parent());
    world.runFrames(4, 0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child in"}));
    world.tick(0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child in", "child out", "parent after child"}));
}

// Setting the flag resumes nothing by itself; the routine goes on when the next tick checks the
// condition.
TEST_F(RoutineTest, ConditionWaitChecksEachFrame) {
    runner->startRoutine(runner->until());
    world.runFrames(3, 0.02f);
    runner->flag = true;
    EXPECT_TRUE(runner->steps.empty());
    world.tick(0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutineForGoodButDelayedCallsRunOnTime) {
    gloam_test::journal().clear();
    // Sits on the same object as the runner, so both meet the same deactivation; with no label it
    // signs its entries with the object's name, "r".
    auto* probe = runner->gameObject()->addComponent<gloam_test::Probe>();
    runner->startRoutine(runner->waitGame(0.2f));
    probe->invoke("Ping", 0.2f);
    world.tick(0.02f);
    runner->gameObject()->setActive(false);
    // Checked before the next tick: deactivation drops the routine at once, and activating the
    // object again does not bring it back.
    EXPECT_EQ(world.routines().activeCount(), 0u);
    world.tick(0.02f);
    runner->gameObject()->setActive(true);
    world.runFrames(20, 0.02f);
    EXPECT_EQ(std::count(runner->steps.begin(), runner->steps.end(), "game"), 0);
    EXPECT_EQ(std::count(gloam_test::journal().begin(), gloam_test::journal().end(), "r:Ping"), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    // The parent is waiting inside its child when the owner goes, so the nested routine has to end
    // with it.
    runner->startRoutine(runner->parent());
    world.destroy(runner->gameObject());
    world.tick(0.02f);
    EXPECT_EQ(world.routines().activeCount(), 0u);
    world.runFrames(20, 0.02f);  // nothing resumes into a destroyed component
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    // Counts how far the routine gets: the first increment follows its own deactivation, the
    // second would need a resume that must not come.
    struct SelfStopper : Component {
        int after = 0;
        Routine run() {
            co_await NextFrame{};
            gameObject()->setActive(false);
            ++after;  // the frame finishes its current step, then it is gone
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = world.createObject("s")->addComponent<SelfStopper>();
    s->startRoutine(s->run());
    world.runFrames(5, 0.02f);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    runner->gameObject()->setActive(false);
    // Zero is the result of a refused start, and nothing is left in the list of active routines.
    EXPECT_EQ(runner->startRoutine(runner->waitGame(1.f)), 0u);
    EXPECT_EQ(world.routines().activeCount(), 0u);
}

}  // namespace
