// Animation events bound to the object's components when the animator starts: each argument kind
// reaches its method, what reaches nothing is reported once at start, the table follows the
// object's components as they come and go, and firing allocates nothing.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "tests/platform/anim/AnimTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace anim_binding_test {

// Offers one method for each argument kind and keeps simple totals, so a test can tell which
// events arrived and with what value.
class Recorder : public platform::Component {
public:
    int pings = 0;
    int counted = 0;
    float weight = 0.f;
    int says = 0;
    // Keeps the length and not the text, because copying a long string here would allocate and
    // spoil the count in FiringAllocatesNothing.
    std::size_t saidLength = 0;
    void Ping() { ++pings; }
    void Count(int n) { counted += n; }
    void Weigh(float w) { weight = w; }
    void Say(std::string_view s) {
        ++says;
        saidLength = s.size();
    }
};

// The registered names are what event data is matched against. A method left out here could not be
// reached by an event, even though C++ code can call it.
GLOAM_COMPONENT(Recorder, platform::Component) {
    t.method("Ping", &Recorder::Ping);
    t.method("Count", &Recorder::Count);
    t.method("Weigh", &Recorder::Weigh);
    t.method("Say", &Recorder::Say);
}

// Answers the two events of the hunter's Attack state.
class Striker : public platform::Component {
public:
    int blows = 0;
    int ends = 0;
    void Blow() { ++blows; }
    void EndAttack() { ++ends; }
};

GLOAM_COMPONENT(Striker, platform::Component) {
    t.method("Blow", &Striker::Blow);
    t.method("EndAttack", &Striker::EndAttack);
}

}  // namespace anim_binding_test

namespace {

using namespace platform;
using anim_binding_test::Striker;
using anim_binding_test::Recorder;

std::string recorderController() { return animtest::contentPath("tests/fixtures/anim/Recorder.json"); }

// The object stays inactive while it is put together, so the controller and receiver are in place
// before the animator starts and binds its events. With a null receiver no T is added, which
// leaves the events without a target.
template <class T>
Animator* animated(World& w, const char* name, const std::string& controller, T** receiver) {
    GameObject* g = w.createObject(name);
    g->setActive(false);
    auto* a = g->addComponent<Animator>();
    a->controller = AssetRef{controller};
    if (receiver) *receiver = g->addComponent<T>();
    g->setActive(true);
    return a;
}

TEST(AnimatorEventBinding, EachArgumentKindReachesItsMethodAndAMismatchIsReportedAtStart) {
    World w;
    Recorder* r = nullptr;
    LogCapture log;
    animated(w, "rig", recorderController(), &r);
    w.tick(0.02f);  // start: bound before any event is due
    // The fixture's text event for Count is the single mismatch; a second error would mean a good
    // binding was refused.
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("Animator on 'rig': " + recorderController() +
                                 ": layer 'Base Layer', state 'Loop', event 'Count' at 0.6: Recorder.Count takes an int "
                                 "but the event gives a string; it will do nothing",
                             LogLevel::Error));
    EXPECT_EQ(r->pings, 0);

    // With the starting tick this makes 50 frames of 0.02 s, which is 1 s.
    w.runFrames(49, 0.02f);  // one loop
    EXPECT_EQ(r->pings, 2) << "a method that takes nothing ignores the event's int";
    EXPECT_EQ(r->counted, 7) << "the int event only; the text one is skipped";
    EXPECT_FLOAT_EQ(r->weight, 2.5f);
    EXPECT_EQ(r->says, 1);
    EXPECT_EQ(r->saidLength, std::string_view("a line long enough to live on the heap").size());
    w.runFrames(50, 0.02f);
    // Two loops at 7 each; the skipped text event adds nothing in either.
    EXPECT_EQ(r->counted, 14);
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << "reported once, not when it fires";
}

TEST(AnimatorEventBinding, ComponentsThatComeAndGoAreBoundAgain) {
    World w;
    w.time().setMaximumDeltaTime(1.f);
    LogCapture log;
    Animator* a = animated<Striker>(w, "door", "animators/hunter.json", nullptr);
    w.tick(0.02f);
    EXPECT_EQ(log.count(LogLevel::Error), 2u) << "Blow and EndAttack reach nothing";
    EXPECT_TRUE(log.contains("Animator on 'door': animators/hunter.json: layer 'Base Layer', state 'Attack', event "
                             "'Blow' at 0.4: no component of the object has a method 'Blow' that data may call; it "
                             "will do nothing",
                             LogLevel::Error));

    // Both are added after the animator has started and reported its missing methods, so they can
    // be reached only if the table is built again.
    GameObject* g = a->gameObject();
    Striker* first = g->addComponent<Striker>();
    Striker* second = g->addComponent<Striker>();
    a->play("Attack", 0, 0.f);
    // 70 frames are 1.4 s, enough for the 1.2 s attack and both its events.
    w.runFrames(70, 0.02f);
    EXPECT_EQ(first->blows, 1);
    EXPECT_EQ(second->blows, 1) << "every component with the method receives it";
    EXPECT_EQ(second->ends, 1);

    w.destroy(first);
    // A frame passes after the removal before the attack is replayed, so the rebuilt table holds
    // only the second component.
    w.tick(0.02f);
    a->play("Attack", 0, 0.f);
    w.runFrames(70, 0.02f);
    EXPECT_EQ(second->blows, 2);
    EXPECT_EQ(log.count(LogLevel::Error), 2u) << "nothing new to report";
}

TEST(AnimatorEventBinding, FiringAllocatesNothing) {
    if (!test_support::allocationsCounted()) GTEST_SKIP() << "allocations are counted in builds without sanitizers";
    World w;
    Recorder* r = nullptr;
    // Holds back debug lines while counting, since building their text could allocate; the
    // threshold goes back to Debug afterwards.
    setLogThreshold(LogLevel::Info);
    animated(w, "rig", recorderController(), &r);
    // Lets start-up and the first loop do their allocating before the count is taken.
    w.runFrames(60, 0.02f);
    const std::size_t before = test_support::allocationCount();
    w.runFrames(200, 0.02f);
    const std::size_t allocated = test_support::allocationCount() - before;
    setLogThreshold(LogLevel::Debug);
    EXPECT_EQ(allocated, 0u);
    // 260 frames are 5.2 s, so the one Say in each 1 s loop has come five times.
    EXPECT_EQ(r->says, 5);
}

}  // namespace
