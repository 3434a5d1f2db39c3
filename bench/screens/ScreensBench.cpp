// Frames per second of the real game at 1280x720 offscreen: the main menu (past the first-run
// chooser, at the medium preset a player picks there) and the first level a moment after it
// opened. A frame is a whole world tick, simulation and drawing, and waits for GL to finish so
// the rasterizer's work is counted; draw calls per frame are reported beside it. A third case
// draws a hundred zombies in a grid, each at its own time of its walk, to show that they cost
// the draw calls of one; GLOAM_BENCH_CHARACTER names another model (a path in content/, or
// absolute; "figure" is a small skinned figure the benchmark makes itself).
// It runs on Mesa's software rasterizer, so the figures only show regressions from one build
// to the next on one machine, not what a phone's GPU would do.
//   build/<dir>/bench/screens/bench_screens

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/app/window/WindowOptions.h"
#include "platform/app/window/WindowRunner.h"
#include "platform/core/Log.h"
#include "platform/anim/ModelAsset.h"
#include "platform/anim/Pose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/UiQuery.h"
#include "tests/support/TestModels.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.f / 60.f;

// A world with the game's content and an in-memory store, drawn offscreen by the window runner
// the executable uses.
struct Game {
    World world;
    WindowRunner runner{[] {
        WindowOptions o;
        o.offscreen = true;
        return o;
    }()};
    bool ready = false;

    explicit Game(int buildIndex) {
        // close() leaves the shared store empty and in memory: no player's file is touched.
        StoredPreferences::shared().close();
        if (!runner.open(world)) return;
        auto& scenes = world.service<SceneManager>();
        scenes.setContentRoot(std::string(GLOAM_SOURCE_DIR) + "/content");
        scenes.setWaitForParsing(true);
        if (!scenes.loadScene(buildIndex)) return;
        world.runFrames(2, kFrame);
        ready = scenes.activeSceneBuildIndex() == buildIndex;
    }
    ~Game() { StoredPreferences::shared().close(); }
};

void runFrames(benchmark::State& state, Game& game) {
    for (auto _ : state) {
        game.world.tick(kFrame);
        glFinish();
    }
    const RenderStats& stats = game.runner.renderer()->stats();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(stats.drawCalls);
    state.counters["objects"] = double(stats.meshesDrawn);
    state.counters["interface_draws"] = double(stats.interfaceDraws);
}

void BM_MainMenuFrame(benchmark::State& state) {
    Game game(0);
    if (!game.ready || !UiQuery(game.world).tap("First Medium")) {
        state.SkipWithError("the main menu did not come up offscreen (no GL 3.3 context, or the scene did not load: see the log)");
        return;
    }
    game.world.runFrames(3, kFrame);
    runFrames(state, game);
}
BENCHMARK(BM_MainMenuFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    Game game(2);
    if (!game.ready) {
        state.SkipWithError("the level did not come up offscreen (no GL 3.3 context, or the scene did not load: see the log)");
        return;
    }
    // Past the level's opening, with the HUD up.
    game.world.runFrames(30, kFrame);
    runFrames(state, game);
}
BENCHMARK(BM_LevelFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The character model to draw: GLOAM_BENCH_CHARACTER, by default the first zombie; "figure" is
// one with a one-second clip written to a temporary file.
std::string characterModel() {
    const char* chosen = std::getenv("GLOAM_BENCH_CHARACTER");
    if (!chosen || !*chosen) return std::string(GLOAM_SOURCE_DIR) + "/content/models/characters/zombie_a.glb";
    if (std::string(chosen) != "figure") return chosen;
    const auto path = std::filesystem::temp_directory_path() / ("gloam-bench-figure-" + std::to_string(getpid()) + ".glb");
    if (!test_models::writeFile(path.string(), test_models::figureGlb({{0.5f, 0.45f, 0.4f, 1.f}}, true))) return {};
    return path.string();
}

void BM_ZombiesFrame(benchmark::State& state) {
    World world;
    WindowRunner runner{[] {
        WindowOptions o;
        o.offscreen = true;
        return o;
    }()};
    const std::string path = characterModel();
    std::string error;
    const std::shared_ptr<const ModelAsset> asset = ModelAssets::get(path, error);
    if (!asset || !runner.open(world)) {
        state.SkipWithError(asset ? "no offscreen GL 3.3 context" : error.c_str());
        return;
    }
    world.createObject("settings")->addComponent<RenderSettings>()->ambientLight = {0.3f, 0.3f, 0.35f, 1};
    GameObject* eye = world.createObject("camera");
    eye->transform()->setPosition({0, 9, -14});
    eye->transform()->lookAt({0, 0, 2});
    eye->addComponent<Camera>();
    GameObject* sun = world.createObject("sun");
    sun->transform()->lookAt({0.3f, -1, 0.5f});
    Light* light = sun->addComponent<Light>();
    light->lightType = LightType::Directional;
    light->shadows = LightShadows::Hard;
    GameObject* ground = world.createObject("floor");
    ground->transform()->setLocalScale({3, 1, 3});
    ground->addComponent<MeshRenderer>()->mesh = PrimitiveMesh::Plane;

    const int kCharacters = int(state.range(0));  // one, then a hundred: the same draw calls
    std::vector<Pose> poses(kCharacters, Pose(asset->skeleton));
    for (int i = 0; i < kCharacters; ++i) {
        GameObject* g = world.createObject("character");
        g->transform()->setPosition({float(i % 10) * 1.4f - 6.3f, 0, float(i / 10) * 1.4f - 4.f});
        auto* r = g->addComponent<SkinnedMeshRenderer>();
        r->model.path = path;
        r->setPoseSource(&asset->skeleton, &poses[std::size_t(i)], g->transform());
    }
    const AnimationClip* walk = asset->clip("Walk");
    if (!walk && !asset->clips.empty()) walk = &asset->clips.front();
    float time = 0;
    const auto pose = [&] {
        for (int i = 0; i < kCharacters; ++i) {
            Pose& p = poses[std::size_t(i)];
            if (walk) walk->sample(asset->skeleton, time + 0.37f * float(i), true, p);
            p.computeModel(asset->skeleton);
        }
        time += kFrame;
    };
    pose();
    world.runFrames(2, kFrame);
    for (auto _ : state) {
        pose();
        world.tick(kFrame);
        glFinish();
    }
    const RenderStats& stats = runner.renderer()->stats();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(stats.drawCalls);
    state.counters["objects"] = double(stats.meshesDrawn);
}
BENCHMARK(BM_ZombiesFrame)->Arg(1)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The same software rasterizer the tests use, so figures compare across machines.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    // The game logs what it loads; the figures are what matters here.
    setLogThreshold(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
