// Per-item costs of the object model's hot paths: frame dispatch, delayed calls, routines and
// transform reads.

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Routine.h"

namespace {

using namespace platform;

class Ticker : public Component {
public:
    int n = 0;
    void update() override { ++n; }
};

// Overrides no hook, so ticking a world full of these shows what components cost a frame merely by
// existing.
class Idle : public Component {};

class Caller : public Component {
public:
    int calls = 0;
    void Hit() { ++calls; }
    // Never returns: each resume adds one to calls and suspends again at co_await, so a started
    // routine has exactly one step of work per frame.
    Routine loop() {
        for (;;) {
            co_await NextFrame{};
            ++calls;
        }
    }
};

// Registers Hit under the string that the invoke calls below pass, so renaming one means renaming
// the other.
GLOAM_COMPONENT(Caller, Component) { t.method("Hit", &Caller::Hit); }

void BM_UpdateDispatch(benchmark::State& state) {
    World w;
    GameObject* g = w.createObject("host");
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) g->addComponent<Ticker>();
    // An untimed first frame keeps one-time start-up work out of the measured ticks.
    w.tick(0.016f);
    for (auto _ : state) w.tick(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("per component update");
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

void BM_HooklessComponents(benchmark::State& state) {
    World w;
    GameObject* g = w.createObject("host");
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) g->addComponent<Idle>();
    w.tick(0.016f);
    for (auto _ : state) w.tick(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("frame cost spread over components with no hooks");
}
BENCHMARK(BM_HooklessComponents)->Arg(10000);

void BM_DelayedCallsFire(benchmark::State& state) {
    World w;
    std::vector<Caller*> callers;
    for (int i = 0; i < 100; ++i) callers.push_back(w.createObject("c")->addComponent<Caller>());
    const int n = int(state.range(0));
    for (auto _ : state) {
        // Delays run from 0 to 0.096 s, so the 0.05 s ticks below spread a batch over several
        // frames. As 100 and 97 share no factor, a caller's delays vary: caller 0 gets 0, 3 and 6
        // ms for i = 0, 100 and 200. Draining the queue before the next iteration makes each batch
        // start with nothing pending.
        for (int i = 0; i < n; ++i) callers[std::size_t(i % 100)]->invoke("Hit", 0.001f * float(i % 97));
        while (w.delayedCalls().pendingCount() > 0) w.tick(0.05f);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("schedule + fire, per call");
}
BENCHMARK(BM_DelayedCallsFire)->Arg(10000);

void BM_FrameWithPendingCalls(benchmark::State& state) {
    World w;
    Caller* c = w.createObject("c")->addComponent<Caller>();
    const int n = int(state.range(0));
    // At 0.016 s a frame, the earliest call is 62.5 million frames away, so none comes due during
    // the run.
    for (int i = 0; i < n; ++i) c->invoke("Hit", 1e6f + float(i));
    for (auto _ : state) w.tick(0.016f);
    // Counts frames, not calls, since no call fires.
    state.SetItemsProcessed(state.iterations());
    // The label spells out the count given to Arg, so change both together.
    state.SetLabel("one frame with 10,000 calls pending, none due");
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
    World w;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        Caller* c = w.createObject("r")->addComponent<Caller>();
        c->startRoutine(c->loop());
    }
    w.tick(0.016f);
    for (auto _ : state) w.tick(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("per routine resumed");
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

void BM_TransformReads(benchmark::State& state) {
    World w;
    const int n = int(state.range(0));
    // 100 chains of 100 nested transforms: deep enough that caching matters.
    std::vector<Transform*> all;
    std::vector<Transform*> roots;
    // Chains are whole hundreds, so n has to be a multiple of 100 for the item count to match the
    // transforms read.
    for (int c = 0; c < n / 100; ++c) {
        Transform* parent = nullptr;
        for (int d = 0; d < 100; ++d) {
            Transform* t = w.createObject("t", parent)->transform();
            t->setLocalPosition({0.1f, 0, 0});
            t->setLocalEulerAngles({0, 1, 0});
            if (!parent) roots.push_back(t);
            all.push_back(t);
            parent = t;
        }
    }
    float x = 0;
    for (auto _ : state) {
        // x differs in each iteration, so every root really moves and the world positions below it
        // must be worked out anew.
        for (Transform* r : roots) r->setLocalPosition({x, 0, 0});
        x += 0.01f;
        glm::vec3 sum(0);
        for (Transform* t : all) sum += t->position();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel("world position read after the roots moved, per transform");
}
BENCHMARK(BM_TransformReads)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
