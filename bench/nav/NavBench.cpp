// Navigation costs on the horde level: baking and loading the mesh, path queries, carving a
// door, and crowd updates of 100 to 1,000 agents chasing the player (re-set every 0.5 s, spread
// over the frames). Crowd benchmarks run 60 warm-up frames, then 600 measured frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/horde/HordeLevel.h"
#include "platform/core/Log.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMeshBuilder.h"
#include "tests/support/AllocationCounter.h"

namespace {

using platform::NavCrowd;
using platform::NavCrowdSettings;
using platform::NavMesh;
using platform::NavMeshBuilder;
using platform::NavMeshSettings;

constexpr float kDt = 1.f / 60.f;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;

// Baked on the first call and then shared. Callers fetch it before their timed loop, so the bake
// is not measured. Code that changes the mesh must bake its own, as BM_DoorCarve does, or it would
// alter the results of the benchmarks after it.
NavMesh& hordeMesh() {
    static std::unique_ptr<NavMesh> mesh = NavMeshBuilder::bake(horde::navGeometry(), NavMeshSettings{});
    return *mesh;
}

// The argument is the tile size. The geometry is built once outside the loop, so only the bake is
// timed, and the two counters describe the mesh of the last iteration.
void BM_Bake(benchmark::State& state) {
    NavMeshSettings settings;
    settings.tileSize = static_cast<int>(state.range(0));
    const platform::NavInputGeometry geometry = horde::navGeometry();
    int polygons = 0;
    std::size_t layers = 0;
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::bake(geometry, settings);
        polygons = mesh->polygonCount();
        layers = mesh->tiles().layers.size();
    }
    state.counters["polygons"] = polygons;
    state.counters["layers"] = static_cast<double>(layers);
}
BENCHMARK(BM_Bake)->Arg(32)->Arg(48)->Arg(64)->Arg(96)->Unit(benchmark::kMillisecond);

// Loading the horde level's mesh from its cache file: read, check, build the tiles.
void BM_LoadFromCache(benchmark::State& state) {
    // The process id keeps two runs at the same time out of each other's cache.
    const auto folder = std::filesystem::temp_directory_path() / ("gloam-nav-bench-" + std::to_string(::getpid()));
    const platform::NavInputGeometry geometry = horde::navGeometry();
    // Fills the cache before timing starts, so that the loop finds a file to load.
    NavMeshBuilder::bakeOrLoad(geometry, NavMeshSettings{}, folder);
    bool cached = true;
    // One miss makes cached false for good, and the benchmark then reports an error, since its
    // time would include a bake.
    for (auto _ : state) cached = cached && NavMeshBuilder::bakeOrLoad(geometry, NavMeshSettings{}, folder).fromCache;
    std::filesystem::remove_all(folder);
    if (!cached) state.SkipWithError("the cache was not used");
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

// Paths between spawn points: typically 100 m across the level, around some walls.
void BM_FindPath(benchmark::State& state) {
    NavMesh& mesh = hordeMesh();
    const std::vector<glm::vec3> points = horde::spawnPoints(256);
    platform::NavPath path;
    std::size_t i = 0;
    double corners = 0;
    for (auto _ : state) {
        // Steps through varied but repeatable pairs: 0 to 3, 1 to 10, 100 to 191 with 256 points.
        // The two indices differ by 6i + 3, which is odd, so with an even number of points a path
        // never starts and ends at the same one.
        mesh.findPath(points[i % points.size()], points[(i * 7 + 3) % points.size()], path);
        corners += static_cast<double>(path.corners.size());
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    // The mean number of corners per path, which shows whether two runs answered similar queries.
    state.counters["corners"] = corners / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindPath)->Unit(benchmark::kMicrosecond);

// A door closing or opening: the rebuild of the tiles under it, by tile size, with the heap
// allocations of each (should be 0 once it has swung both ways).
void BM_DoorCarve(benchmark::State& state) {
    NavMeshSettings settings;
    settings.tileSize = static_cast<int>(state.range(0));
    auto mesh = NavMeshBuilder::bake(horde::navGeometry(), settings);
    const auto door = mesh->addObstacle(platform::NavObstacleShape::box({10.f, 1.f, 10.f}, {1.f, 1.f, 0.1f}));
    mesh->update(kDt);
    bool enabled = true;
    // Flips the door once and updates the mesh, so iterations alternate between closing and
    // opening, and the reported time is the mean of both.
    const auto swing = [&] {
        enabled = !enabled;
        mesh->setObstacleEnabled(door, enabled);
        mesh->update(kDt);
    };
    // Two swings take the door through both states and back to enabled. The allocation count is
    // read after them, so that memory first claimed by these rebuilds is not charged to the loop.
    swing();
    swing();
    const std::size_t allocationsBefore = test_support::allocationCount();
    for (auto _ : state) swing();
    state.counters["allocs/swing"] = benchmark::Counter(
        double(test_support::allocationCount() - allocationsBefore) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DoorCarve)->Arg(32)->Arg(48)->Arg(64)->Arg(96)->Unit(benchmark::kMicrosecond);

enum Variant { kOurDefaults, kNoAvoidance, kMediumAvoidance, kDetourDemo };

// The two avoidance variants change that one setting, so their distance from the defaults is the
// cost of avoidance alone. kOurDefaults keeps the settings as constructed.
NavCrowdSettings crowdSettings(Variant variant) {
    NavCrowdSettings settings;
    switch (variant) {
        case kNoAvoidance: settings.avoidance = platform::NavAvoidanceQuality::None; break;
        case kMediumAvoidance: settings.avoidance = platform::NavAvoidanceQuality::Medium; break;
        case kDetourDemo:
            // What Detour's demo sets up: good avoidance, a wide neighbour search, topology
            // optimisation, and every new destination planned afresh.
            settings.avoidance = platform::NavAvoidanceQuality::High;
            settings.neighbourRange = 12.f;
            settings.optimizeTopology = true;
            settings.retargetDistance = 0.f;
            break;
        case kOurDefaults: break;
    }
    return settings;
}

// Each run makes its own crowd on the shared mesh, places the agents, warms up and then times one
// frame per iteration.
void BM_CrowdUpdate(benchmark::State& state, Variant variant) {
    const int agents = static_cast<int>(state.range(0));
    NavMesh& mesh = hordeMesh();
    auto crowd = NavCrowd::create(mesh, crowdSettings(variant));
    platform::NavAgentParams params;
    params.radius = 0.4f;
    // Speed and stopping distance are those of the zombies in bench/horde/HordeScene.cpp.
    params.speed = 3.5f;
    params.stoppingDistance = 1.f;
    std::vector<platform::NavAgentId> ids;
    for (const glm::vec3& p : horde::spawnPoints(agents)) ids.push_back(crowd->addAgent(p, params));
    int frame = 0;
    // Agent i gets a new destination when frame + i is a multiple of 30, so 1000 agents make 33 or
    // 34 requests a frame. These are timed along with the update, and so are part of
    // ms_per_update.
    auto stepFrame = [&] {
        const glm::vec3 player = horde::playerPosition(frame);
        for (int i = 0; i < agents; ++i)
            if ((frame + i) % 30 == 0) crowd->setDestination(ids[static_cast<std::size_t>(i)], player);
        crowd->update(kDt);
        ++frame;
    };
    // Sends all agents off at once. With the staggering alone, agent 1 would stand idle until
    // frame 29.
    for (int i = 0; i < agents; ++i) crowd->setDestination(ids[static_cast<std::size_t>(i)], horde::playerPosition(0));
    for (int f = 0; f < kWarmUpFrames; ++f) stepFrame();

    // Timed by hand as well, because the counters below need the seconds of the loop.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) stepFrame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_update"] = perFrame * 1e3;
    // 2 ms per update with 1000 agents comes to 2 us per agent.
    state.counters["us_per_agent"] = perFrame * 1e6 / agents;
    // Counts the agents that still have a path at the end. A low number warns that the updates
    // were cheap because agents stood idle.
    int walking = 0;
    for (const auto id : ids) walking += crowd->hasPath(id) ? 1 : 0;
    state.counters["walking"] = walking;
}
// The iteration count is fixed because the cost changes as the horde closes in on the player. Each
// variant thus measures the same frames, 60 to 659, instead of a number chosen by its speed.
BENCHMARK_CAPTURE(BM_CrowdUpdate, defaults, kOurDefaults)
    ->ArgName("agents")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrowdUpdate, no_avoidance, kNoAvoidance)
    ->ArgName("agents")
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrowdUpdate, medium_avoidance, kMediumAvoidance)
    ->ArgName("agents")
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrowdUpdate, detour_demo, kDetourDemo)
    ->ArgName("agents")
    ->Arg(1000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Has its own main to quieten the log before anything runs, so that messages below error level
// don't break up the result table. Initialize takes out the flags it knows, and whatever is left
// is reported as unrecognised and ends the program with 1.
int main(int argc, char** argv) {
    platform::setLogThreshold(platform::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
