// Query and character-move costs in a level-sized field: 1,000 static spheres and capsules
// scattered over 200 x 200 m on a floor (its own layer). Costs are per ray, per overlap, per move
// and per agent of a step.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"

namespace platform {
namespace {

constexpr int kColliders = 1000;
constexpr float kHalfField = 100.0f;
constexpr int kFloorLayer = 1;
constexpr std::uint32_t kCollidersOnly = 1u << 0;

struct Field {
    PhysicsWorld world;
    std::mt19937 random{12345};

    Field() {
        BodyDesc floor;
        floor.shape = ShapeDesc::box(glm::vec3(kHalfField, 0.5f, kHalfField));
        floor.position = glm::vec3(0.0f, -0.5f, 0.0f);
        floor.layer = kFloorLayer;
        world.createBody(floor);
        std::uniform_real_distribution<float> along(-kHalfField, kHalfField);
        std::uniform_real_distribution<float> size(0.3f, 1.0f);
        for (int i = 0; i < kColliders; ++i) {
            BodyDesc desc;
            const float radius = size(random);
            desc.shape = i % 2 ? ShapeDesc::sphere(radius) : ShapeDesc::capsule(radius, 2.0f + 2.0f * radius);
            desc.position = glm::vec3(along(random), i % 2 ? radius : 1.0f + radius, along(random));
            desc.userId = std::uint64_t(i + 1);
            world.createBody(desc);
        }
    }

    glm::vec3 randomPoint(float height) {
        std::uniform_real_distribution<float> along(-kHalfField, kHalfField);
        return glm::vec3(along(random), height, along(random));
    }

    glm::vec3 randomHeading() {
        std::uniform_real_distribution<float> angle(0.0f, glm::radians(360.0f));
        const float a = angle(random);
        return glm::vec3(std::cos(a), 0.0f, std::sin(a));
    }
};

// Sight rays: 1,000 per iteration, 50 m long, at eye height.
void BM_Raycast(benchmark::State& state) {
    Field field;
    constexpr int kRays = 1000;
    std::vector<glm::vec3> origins;
    std::vector<glm::vec3> directions;
    for (int i = 0; i < kRays; ++i) {
        origins.push_back(field.randomPoint(1.5f));
        directions.push_back(field.randomHeading());
    }
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            hits += field.world.raycast(origins[i], directions[i], 50.0f).has_value() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hit_ratio"] = double(hits) / double(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// Vision overlaps: 100 per iteration, radius 15, into a 10,000-entry buffer.
void BM_OverlapSphere(benchmark::State& state) {
    Field field;
    constexpr int kQueries = 100;
    std::vector<glm::vec3> centres;
    for (int i = 0; i < kQueries; ++i) centres.push_back(field.randomPoint(1.0f));
    std::vector<BodyId> buffer(10000);
    long found = 0;
    for (auto _ : state) {
        for (const glm::vec3& centre : centres) found += field.world.overlapSphere(centre, 15.0f, kCollidersOnly, buffer);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
    state.counters["found_per_query"] = double(found) / double(state.iterations() * kQueries);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

// N characters walking in random directions at 4 m/s with gravity, one move each per iteration.
void BM_CharacterMove(benchmark::State& state) {
    Field field;
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<CharacterMover>> movers;
    std::vector<glm::vec3> headings;
    CharacterMoverDesc desc;
    desc.radius = 0.4f;
    desc.height = 1.8f;
    desc.centre = glm::vec3(0.0f, 0.9f, 0.0f);
    for (int i = 0; i < count; ++i) {
        movers.push_back(std::make_unique<CharacterMover>(field.world, desc, field.randomPoint(0.1f)));
        headings.push_back(field.randomHeading());
    }
    constexpr float kDt = 0.02f;
    std::uniform_int_distribution<int> turn(0, 49);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            if (turn(field.random) == 0) headings[i] = field.randomHeading();
            movers[i]->move(headings[i] * (4.0f * kDt) + glm::vec3(0.0f, -9.81f * kDt * kDt * 5.0f, 0.0f));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CharacterMove)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A fixed step with N kinematic agents teleported each step and 50 trigger volumes among them,
// with the heap allocations of each step (near 0 once the agents have roamed a while: only Bullet
// growing its lists past the most pairs seen so far).
void BM_StepKinematicAgents(benchmark::State& state) {
    Field field;
    const int count = int(state.range(0));
    for (int i = 0; i < 50; ++i) {
        BodyDesc trigger;
        trigger.shape = ShapeDesc::box(glm::vec3(3.0f, 2.0f, 3.0f));
        trigger.position = field.randomPoint(2.0f);
        trigger.trigger = true;
        field.world.createBody(trigger);
    }
    std::vector<BodyId> agents;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> headings;
    for (int i = 0; i < count; ++i) {
        BodyDesc agent;
        agent.shape = ShapeDesc::capsule(0.4f, 1.8f, glm::vec3(0.0f, 0.9f, 0.0f));
        agent.kind = BodyKind::Kinematic;
        agent.position = field.randomPoint(0.0f);
        agents.push_back(field.world.createBody(agent));
        positions.push_back(agent.position);
        headings.push_back(field.randomHeading());
    }
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    const auto step = [&] {
        for (int i = 0; i < count; ++i) {
            positions[i] += headings[i] * 0.08f;
            if (glm::length(positions[i]) > kHalfField) headings[i] = -headings[i];
            field.world.setTransform(agents[i], positions[i], identity);
        }
        field.world.step(0.02f);
        benchmark::DoNotOptimize(field.world.events().triggers.size());
    };
    // Warm up first: the pairs of the agents' bounds have been made and dropped a few times.
    for (int i = 0; i < 200; ++i) step();
    const std::size_t allocationsBefore = test_support::allocationCount();
    for (auto _ : state) step();
    state.counters["allocs/step"] = benchmark::Counter(
        double(test_support::allocationCount() - allocationsBefore) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepKinematicAgents)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform

BENCHMARK_MAIN();
