// The service order: inside each phase services run at their kind's place whatever order they
// were made in, the phases come in the frame's order, and a service whose hooks the order has no
// place for is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "tests/platform/core/Probe.h"

namespace {

using namespace platform;
using gloam_test::journal;

// Builds recorder services whose hooks write the phase and the kind's number into the shared
// journal, then ticks a world and compares the journal with the declared order. A recorder is
// stacked from layers, one for each phase its kind has a place in, because a hook without a place
// would get the service refused. This function makes both the recorded and the expected entries,
// so kind 3 in the input phase reads "input 3" on both sides. Further tests add component steps,
// services made in the middle of a phase, and services that do not fit.
std::string call(const char* phase, ServiceKind kind) { return std::string(phase) + " " + std::to_string(int(kind)); }

// The bottom of each stack. It overrides no hook itself, so a recorder ends up with just the hooks
// its layers add. Its constructor takes the world because services are made with it, and kKind
// tells the order where the service belongs.
template <ServiceKind K>
class RecorderBase : public WorldService {
public:
    static constexpr ServiceKind kKind = K;
    explicit RecorderBase(World&) {}
    void note(const char* phase) { journal().push_back(call(phase, K)); }
};

// The layers share one form: B is the stack so far, the using line passes on its constructor from
// World&, and one hook is overridden. The call needs this-> because note belongs to a base that
// depends on the template argument.
template <class B>
struct OnBeginFrame : B {
    using B::B;
    void beginFrame(World&) override { this->note("beginFrame"); }
};
template <class B>
struct OnInput : B {
    using B::B;
    void input(World&) override { this->note("input"); }
};
template <class B>
struct OnFixedStep : B {
    using B::B;
    void fixedStep(World&, float) override { this->note("fixedStep"); }
};
template <class B>
struct OnNavigation : B {
    using B::B;
    void navigation(World&, float) override { this->note("navigation"); }
};
template <class B>
struct OnAnimation : B {
    using B::B;
    void animation(World&, float) override { this->note("animation"); }
};
template <class B>
struct OnRender : B {
    using B::B;
    void render(World&) override { this->note("render"); }
};
template <class B>
struct OnShutdown : B {
    using B::B;
    void shutdown(World&) override { this->note("shutdown"); }
};

// A negative place means that the kind has none in that phase; the stack is then passed on
// unchanged and no override appears.
template <ServiceKind K, ServicePhase P, template <class> class Layer, class B>
using IfPlaced = std::conditional_t<(servicePlace(P, K) >= 0), Layer<B>, B>;

// A service of kind K that records every phase its kind has a place in.
template <ServiceKind K>
using Recorder = IfPlaced<
    K, ServicePhase::BeginFrame, OnBeginFrame,
    IfPlaced<K, ServicePhase::Input, OnInput,
             IfPlaced<K, ServicePhase::FixedStep, OnFixedStep,
                      IfPlaced<K, ServicePhase::Navigation, OnNavigation,
                               IfPlaced<K, ServicePhase::Animation, OnAnimation,
                                        IfPlaced<K, ServicePhase::Render, OnRender,
                                                 IfPlaced<K, ServicePhase::Shutdown, OnShutdown, RecorderBase<K>>>>>>>>;

// Indexed by phase number, so the names must stand in the order of ServicePhase and match the
// words the layers write.
constexpr const char* kPhaseNames[kServicePhaseCount] = {"beginFrame", "input",  "fixedStep", "navigation",
                                                         "animation",  "render", "shutdown"};

// One adder per kind but None, indexed by kind - 1.
using Adder = void (*)(World&);
// Expands the indices into a table of plain function pointers, which works because the lambdas
// capture nothing. Index 0 makes kind 1, which skips None.
template <std::size_t... I>
constexpr std::array<Adder, sizeof...(I)> addersFor(std::index_sequence<I...>) {
    return {[](World& w) { w.service<Recorder<ServiceKind(I + 1)>>(); }...};
}
// The count of kinds includes None, hence one adder fewer.
constexpr auto kAdders = addersFor(std::make_index_sequence<kServiceKindCount - 1>{});

TEST(ServiceOrderTest, EachPhaseCallsItsKindsInTheDeclaredOrderWhateverTheyWereMadeIn) {
    // The expected journal: phase by phase, the kinds in the order the engine declares for each.
    std::vector<std::string> declared;
    for (std::size_t p = 0; p < kServicePhaseCount; ++p)
        for (ServiceKind k : serviceOrder(ServicePhase(p))) declared.push_back(call(kPhaseNames[p], k));

    std::vector<std::size_t> first(kAdders.size());
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = i;
    // Six orders in all: as numbered, reversed, and four shuffles. The seeds are fixed, so a
    // failing order comes up again on the next run.
    std::vector<std::vector<std::size_t>> orders{first, {first.rbegin(), first.rend()}};
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::vector<std::size_t> shuffled = first;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(seed));
        orders.push_back(shuffled);
    }
    for (const auto& order : orders) {
        journal().clear();
        {
            // The inner block ends the world before the comparison, because the shutdown entries
            // in the expected list are written only when it goes.
            World world;
            for (std::size_t i : order) kAdders[i](world);
            world.tick(0.02f);  // one fixed step
        }
        std::string made;
        // Turns indices back into kind numbers, so that a failure names the order that caused it.
        for (std::size_t i : order) made += std::to_string(i + 1) + " ";
        EXPECT_EQ(journal(), declared) << "services made in the order of kinds " << made;
    }
}

// Records the component steps of the frame around the services' phases.
class FrameSteps : public Component {
public:
    void start() override { journal().push_back("start"); }
    void fixedUpdate() override { journal().push_back("fixedUpdate"); }
    void update() override { journal().push_back("update"); }
    void lateUpdate() override {
        journal().push_back("lateUpdate");
        // Destroying the object here does not end it at once: its end-of-frame step still runs,
        // and onDestroy comes last.
        world().destroy(gameObject());
    }
    void onDestroy() override { journal().push_back("onDestroy"); }
    void Called() { journal().push_back("delayed call"); }
    // Started before the tick, so it is already waiting when the frame begins; the two entries
    // mark where each kind of wait resumes.
    Routine waits() {
        co_await NextFrame{};
        journal().push_back("next frame");
        co_await EndOfFrame{};
        journal().push_back("end of frame");
    }
};

// The delayed call finds its method by name, so Called has to be registered.
GLOAM_COMPONENT(FrameSteps, Component) { t.method("Called", &FrameSteps::Called); }

TEST(ServiceOrderTest, AFrameRunsItsStepsInTheFrameOrder) {
    using enum ServiceKind;
    World world;
    // Made in a different order from the one expected below, so the result cannot come from the
    // order of creation.
    world.service<Recorder<Render>>();
    world.service<Recorder<Animation>>();
    world.service<Recorder<Navigation>>();
    world.service<Recorder<Physics>>();
    world.service<Recorder<Input>>();
    world.service<Recorder<SceneLoading>>();
    auto* steps = world.createObject("steps")->addComponent<FrameSteps>();
    // A delay of 0 does not run the call here; it waits for the tick and runs after update.
    steps->invoke("Called", 0);
    steps->startRoutine(steps->waits());
    journal().clear();
    world.tick(0.02f);
    // Compared while the world is still alive, so no shutdown entries are in the list. Component
    // steps sit between the service phases: start after beginFrame, fixedUpdate before the
    // services' fixed step, lateUpdate before render.
    EXPECT_EQ(journal(), (std::vector<std::string>{call("beginFrame", SceneLoading), "start", call("input", Input),
                                                   "fixedUpdate", call("fixedStep", Physics), "update", "delayed call",
                                                   "next frame", call("navigation", Navigation),
                                                   call("animation", Animation), "lateUpdate", call("render", Render),
                                                   "end of frame", "onDestroy"}));
}

// Makes two more services from inside its first beginFrame.
using UpkeepRecorder = Recorder<ServiceKind::StoreUpkeep>;
class Maker : public UpkeepRecorder {
public:
    using UpkeepRecorder::UpkeepRecorder;
    // Writes its own entry first, then makes the two services while the beginFrame pass is still
    // under way.
    void beginFrame(World& world) override {
        UpkeepRecorder::beginFrame(world);
        if (made_) return;
        // Keeps later frames from repeating the creation and its check.
        made_ = true;
        world.service<Recorder<ServiceKind::SceneLoading>>();
        world.service<Recorder<ServiceKind::RunDriver>>();
        EXPECT_NE(world.findService<Recorder<ServiceKind::SceneLoading>>(), nullptr) << "found as soon as it is made";
    }

private:
    bool made_ = false;
};

// SceneLoading and RunDriver both have places after StoreUpkeep, so they could have run in the
// pass that makes them. They must sit out the first tick and appear in the second, SceneLoading
// before RunWatcher and RunDriver after it.
TEST(ServiceOrderTest, AServiceMadeDuringAPhaseJoinsFromItsNextPassAtItsPlace) {
    using enum ServiceKind;
    World world;
    world.service<Maker>();
    world.service<Recorder<RunWatcher>>();
    journal().clear();
    world.tick(0.02f);
    // Keeps just the beginFrame entries and then empties the journal, so the second call sees the
    // second tick alone.
    const auto beginFrames = [] {
        std::vector<std::string> out;
        for (const std::string& c : journal())
            if (c.starts_with("beginFrame")) out.push_back(c);
        journal().clear();
        return out;
    };
    EXPECT_EQ(beginFrames(), (std::vector<std::string>{call("beginFrame", StoreUpkeep), call("beginFrame", RunWatcher)}));
    world.tick(0.02f);
    EXPECT_EQ(beginFrames(), (std::vector<std::string>{call("beginFrame", StoreUpkeep), call("beginFrame", SceneLoading),
                                                       call("beginFrame", RunWatcher), call("beginFrame", RunDriver)}));
}

// Registration refuses these at compile time; the cases name why.
struct DrawsWithNoKind : WorldService {
    // This hook has no kind behind it, so there is nothing to look up a place with.
    void render(World&) override {}
};
struct SoundThatSteps : WorldService {
    static constexpr ServiceKind kKind = ServiceKind::Audio;
    // Audio has no place in the fixed-step phase, so overriding this hook is enough to be refused.
    void fixedStep(World&, float) override {}
};
// Inherits the physics recorder's fixed step but claims a kind that has no place there.
struct RelabelledPhysics : Recorder<ServiceKind::Physics> {
    // Hides the inherited Physics kind while the fixedStep override stays, so the check has to
    // count inherited hooks as well.
    static constexpr ServiceKind kKind = ServiceKind::Audio;
};
// No kind and no hooks: with nothing to place, it is accepted.
struct HoldsStateOnly : WorldService {};

TEST(ServiceOrderTest, ServicesWhoseHooksHaveNoPlaceAreRefused) {
    EXPECT_FALSE(fitsServiceOrder<DrawsWithNoKind>());
    EXPECT_FALSE(fitsServiceOrder<SoundThatSteps>());
    EXPECT_FALSE(fitsServiceOrder<RelabelledPhysics>());
    EXPECT_TRUE(fitsServiceOrder<HoldsStateOnly>());
    EXPECT_TRUE(fitsServiceOrder<Recorder<ServiceKind::RunWatcher>>());
}

}  // namespace
