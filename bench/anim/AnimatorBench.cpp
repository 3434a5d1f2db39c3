// Cost of one animator update per object, for a crowd of hunters that walk, run, attack and get
// hit, with an event sink attached. Reported per animator (items/s) at several crowd sizes so
// that a cost growing with the crowd shows, with the heap allocations made per frame (should be 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "platform/anim/AnimatorInstance.h"

namespace {

using platform::AnimatorController;
using platform::AnimatorInstance;

std::shared_ptr<const AnimatorController> hunter() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        if (!c->load(GLOAM_SOURCE_DIR "/content/animators/hunter.json")) std::fprintf(stderr, "hunter.json did not load\n");
        return c;
    }();
    return controller;
}

void BM_UpdateAnimators(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    std::vector<AnimatorInstance> animators;
    animators.reserve(count);
    long events = 0;
    for (std::size_t i = 0; i < count; ++i) {
        animators.emplace_back(hunter());
        animators.back().setEventSink([&events](const platform::AnimationEventData&) { ++events; });
    }
    const int speed = animators.front().parameterId("Speed");
    const int attack = animators.front().parameterId("Attack");
    const int hit = animators.front().parameterId("Hit");

    // Warm up first: the event lists reach their steady capacity.
    for (int i = 0; i < 600; ++i) {
        for (AnimatorInstance& a : animators) {
            a.setTrigger(attack);
            a.update(1.0f / 60.0f);
        }
    }
    long frame = 0;
    const long allocationsBefore = test_support::allocationCount();
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            AnimatorInstance& a = animators[i];
            // Each hunter changes pace every two seconds and attacks or is hit now and then,
            // out of step with the others.
            const long t = frame + long(i) * 7;
            a.setFloat(speed, float((t / 120) % 3) * 0.4f);
            if (t % 150 == 0) a.setTrigger(attack);
            if (t % 400 == 0) a.setTrigger(hit);
            a.update(1.0f / 60.0f);
        }
        ++frame;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(test_support::allocationCount() - allocationsBefore) / double(frame));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(count));
    state.counters["events/frame"] = benchmark::Counter(double(events) / double(frame));
    state.counters["time/animator"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateAnimators)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
