// Ragdoll costs per character and frame (0.02 s, one physics step): 20 humanoids of 11 bone
// bodies on one floor, either alive (the bodies follow the pose) or limp (simulated, the pose
// written back), from the fall until they lie still.
#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/Ragdoll.h"
#include "platform/physics/PhysicsService.h"
#include "tests/support/HumanoidModel.h"
#include "tests/support/StaticBox.h"

namespace platform {
namespace {

constexpr int kCharacters = 20;
constexpr float kDt = 0.02f;

struct Crowd {
    World world;
    std::vector<Ragdoll*> ragdolls;

    Crowd() {
        world.service<PhysicsService>();
        test_support::staticBox(world, "Floor", {0, -0.5f, 0}, {100, 1, 100});
        const auto model = test_support::humanoid();
        const std::string controller = test_support::controllerFile();
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* g = world.createObject("Zombie");
            g->setActive(false);
            g->transform()->setPosition({float(i % 5) * 3.f, 0.f, float(i / 5) * 3.f});
            auto* a = g->addComponent<Animator>();
            a->controller = AssetRef{controller};
            a->setModel(model);
            auto* r = g->addComponent<Ragdoll>();
            r->fromSkeleton = true;
            g->setActive(true);
            ragdolls.push_back(r);
        }
        world.tick(kDt);
    }
};

void BM_RagdollFollowingThePose(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.world.tick(kDt);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_RagdollFollowingThePose);

// Three seconds of falling and settling, per character and frame.
void BM_RagdollLimp(benchmark::State& state) {
    constexpr int kFrames = 150;
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>();
        for (Ragdoll* r : crowd->ragdolls) r->Die();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) crowd->world.tick(kDt);
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters * kFrames);
}
BENCHMARK(BM_RagdollLimp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
