// One refresh of the view sensor among N marked targets within its radius, a quarter of them
// outside its cone and a quarter behind a wall: the overlap, the cone test and one ray each,
// with the heap allocations of a refresh (none once the list has grown to its size).
#include <benchmark/benchmark.h>

#include <cmath>

#include "ai/squad/FieldOfView.h"
#include "ai/squad/IAmZombie.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace platform;
using gloam::FieldOfView;
using gloam::IAmZombie;

constexpr int kTargetLayer = 8;
constexpr int kWallLayer = 9;

struct Watch {
    World world;
    FieldOfView* sensor = nullptr;

    explicit Watch(int targets) {
        world.service<PhysicsService>();
        sensor = world.createObject("Eye")->addComponent<FieldOfView>();
        sensor->viewRadius = 30.f;
        sensor->viewAngle = 120.f;
        sensor->targetMask = 1u << kTargetLayer;
        sensor->obstacleMask = 1u << kWallLayer;
        GameObject* wall = world.createObject("Wall");
        wall->setLayer(kWallLayer);
        wall->transform()->setPosition({10.f, 0.f, 8.f});
        wall->addComponent<BoxCollider>()->size = {8.f, 4.f, 0.2f};
        for (int i = 0; i < targets; ++i) {
            const float a = glm::radians(float(i) * 360.f / float(targets) * 0.5f - 45.f);
            const float d = 10.f + float(i % 10);
            GameObject* t = world.createObject("Zombie");
            t->setLayer(kTargetLayer);
            t->transform()->setPosition({d * std::sin(a), 0.f, d * std::cos(a)});
            t->addComponent<SphereCollider>()->radius = 0.3f;
            t->addComponent<IAmZombie>();
        }
        world.tick(0.02f);
    }
};

void BM_FieldOfViewRefresh(benchmark::State& state) {
    Watch watch(int(state.range(0)));
    watch.sensor->FindVisibleTargets();
    const std::size_t allocationsBefore = test_support::allocationCount();
    for (auto _ : state) {
        watch.sensor->FindVisibleTargets();
        benchmark::DoNotOptimize(watch.sensor->visibleTargets.data());
    }
    state.counters["allocs/refresh"] =
        double(test_support::allocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["seen"] = double(watch.sensor->visibleTargets.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FieldOfViewRefresh)->Arg(10)->Arg(100)->Arg(250);

}  // namespace

BENCHMARK_MAIN();
