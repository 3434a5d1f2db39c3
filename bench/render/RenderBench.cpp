// The room of the screenshot tests drawn at 1280x720 offscreen on Mesa's software rasterizer:
// frames per second and draw calls per frame at each quality level, and with a crowd of extra
// objects to show that batching keeps the draw calls flat. Each frame waits for GL to finish, so
// the rasterizer's work is counted.
//   build/<dir>/bench/render/bench_render

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "tests/platform/render/RenderTestScene.h"

namespace {

using namespace platform;

struct Offscreen {
    std::unique_ptr<GlContext> context = GlContext::create({"bench", 1280, 720, true, false, false});
    GlFramebuffer target;
    std::unique_ptr<GlRenderer> renderer;

    Offscreen() {
        if (!context) return;
        target.create(1280, 720, {}, DepthAttachment::None);
        renderer = std::make_unique<GlRenderer>();
    }
    RenderTarget renderTarget() const { return {target.id(), target.width(), target.height()}; }
};

Offscreen& offscreen() {
    static Offscreen o;
    return o;
}

void drawFrames(benchmark::State& state, World& world) {
    Offscreen& gl = offscreen();
    if (!gl.renderer) {
        state.SkipWithError("no offscreen GL 3.3 context (tools/setup installs Mesa's EGL and llvmpipe)");
        return;
    }
    const RenderTarget target = gl.renderTarget();
    for (int i = 0; i < 3; ++i) gl.renderer->render(world, target);
    glFinish();
    for (auto _ : state) {
        gl.renderer->render(world, target);
        glFinish();
    }
    const RenderStats& stats = gl.renderer->stats();
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = double(stats.drawCalls);
    state.counters["mesh_draws"] = double(stats.meshBatches);
    state.counters["objects"] = double(stats.meshesDrawn);
    state.counters["shadow_maps"] = double(stats.shadowMaps);
}

void BM_RoomFrame(benchmark::State& state) {
    World world;
    render_test::RenderTestScene scene(world);
    GameObject* hand = world.createObject("Flashlight", scene.camera->transform());
    auto* flashlight = hand->addComponent<Light>();
    flashlight->lightType = LightType::Spot;
    flashlight->shadows = LightShadows::Hard;
    world.service<QualitySettings>().setQualityLevel(int(state.range(0)));
    state.SetLabel(world.service<QualitySettings>().current().name);
    drawFrames(state, world);
}
BENCHMARK(BM_RoomFrame)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_CrowdedRoomFrame(benchmark::State& state) {
    World world;
    render_test::RenderTestScene scene(world);
    const int crates = int(state.range(0));
    for (int i = 0; i < crates; ++i) {
        const float x = float(i % 40) * 0.5f - 10.f, z = 2.f + float(i / 40) * 0.5f;
        scene.mesh("crate", i % 2 ? PrimitiveMesh::Box : PrimitiveMesh::Sphere, {x, 0.15f, z}, glm::vec3(0.3f),
                   {0.5f, 0.4f, 0.3f, 1.f});
    }
    drawFrames(state, world);
}
BENCHMARK(BM_CrowdedRoomFrame)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The same software rasterizer the tests use, so figures compare across machines.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
