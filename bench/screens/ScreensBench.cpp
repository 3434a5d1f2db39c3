// Frames per second of the real game at 1280x720 offscreen: the main menu (past the first-run
// chooser, at the medium preset a player picks there) and the first level a moment after it
// opened. A frame is a whole world tick, simulation and drawing, and waits for GL to finish so
// the rasterizer's work is counted; draw calls per frame are reported beside it.
// It runs on Mesa's software rasterizer, so the figures only show regressions from one build
// to the next on one machine, not what a phone's GPU would do.
//   build/<dir>/bench/screens/bench_screens

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/app/window/WindowOptions.h"
#include "platform/app/window/WindowRunner.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/UiQuery.h"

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
