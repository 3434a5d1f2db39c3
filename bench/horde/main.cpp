// The horde benchmark: N zombies chase the player around the horde level, re-planning every
// 0.5 s, moving, and looking for the player every frame. One result line per mode and N; the
// counters show that the work matches the peer engine's run of the same workload.
#include <chrono>
#include <cstdio>
#include <memory>

#include "FrameStats.h"
#include "HordeLevel.h"
#include "HordeOptions.h"
#include "HordeScene.h"
#include "PhaseClock.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

bool run(platform::NavMesh& mesh, horde::Mode mode, int zombies, const horde::HordeOptions& options) {
    horde::HordeScene scene(mesh, mode, zombies);
    if (!scene.ready()) return false;
    horde::PhaseClock clock(options.phases);
    int frame = 0;
    for (; frame < options.warmup; ++frame) scene.runFrame(frame, clock);
    scene.resetCounters();
    clock.reset();

    horde::FrameStats stats(static_cast<std::size_t>(options.frames));
    const Clock::time_point start = Clock::now();
    Clock::time_point frameStart = start;
    for (int measured = 0; measured < options.frames; ++measured, ++frame) {
        scene.runFrame(frame, clock);
        const Clock::time_point frameEnd = Clock::now();
        stats.add(milliseconds(frameEnd - frameStart));
        frameStart = frameEnd;
    }
    const double perFrame = milliseconds(Clock::now() - start) / options.frames;

    const horde::HordeCounters& c = scene.counters();
    std::printf("gloam-horde mode=%s N=%d frames=%d ms_per_frame=%.3f p50_ms=%.3f p95_ms=%.3f max_ms=%.3f "
                "paths=%llu rays=%llu overlaps=%llu moves=%llu sightings=%llu\n",
                horde::modeName(mode), zombies, options.frames, perFrame, stats.percentile(0.5),
                stats.percentile(0.95), stats.max(), static_cast<unsigned long long>(c.paths),
                static_cast<unsigned long long>(c.rays), static_cast<unsigned long long>(c.overlaps),
                static_cast<unsigned long long>(c.moves), static_cast<unsigned long long>(c.sightings));
    if (clock.on()) std::printf("gloam-horde-phases mode=%s N=%d %s\n", horde::modeName(mode), zombies,
                                clock.shares().c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<horde::HordeOptions> options = horde::HordeOptions::parse(argc, argv);
    if (!options) return 2;
    const std::unique_ptr<platform::NavMesh> mesh =
        platform::NavMeshBuilder::bake(horde::navGeometry(), horde::navSettings());
    if (!mesh) {
        platform::logError("bench_horde: the horde level's navigation mesh did not bake; nothing is run");
        return 1;
    }
    bool ok = true;
    for (const horde::Mode mode : options->modes) {
        for (const int zombies : options->zombieCounts) ok = run(*mesh, mode, zombies, *options) && ok;
    }
    return ok ? 0 : 1;
}
