// The horde benchmark: N zombies chase the player, one result line per mode and N.
// Paths and crowd: synthetic zombies on the horde level, re-planning every 0.5 s, moving, and
// looking for the player every frame; the counters show that the work matches the peer engine's
// run of the same workload. Brains: the game's own zombies in the graveyard, whole world frames.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "BrainsScene.h"
#include "FrameStats.h"
#include "HordeLevel.h"
#include "HordeOptions.h"
#include "HordeScene.h"
#include "PhaseClock.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/scene/ContentRoots.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts through a floating-point duration, which keeps fractions: 1500 microseconds give 1.5.
double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// perFrame is the mean over the whole measured loop, while stats holds the single frame times for
// the percentiles and the maximum.
struct Timing {
    double perFrame = 0.0;
    horde::FrameStats stats;
};

// Runs the warm-up, calls `warmedUp`, then times the measured frames.
Timing measure(const horde::HordeOptions& options, const std::function<void(int)>& runFrame,
               const std::function<void()>& warmedUp) {
    // The number runs on from the warm-up into the measured frames. With 60 and 600 the measured
    // ones are 60 to 659, so the player's walk and the staggered re-planning go on without a jump.
    int frame = 0;
    for (; frame < options.warmup; ++frame) runFrame(frame);
    warmedUp();
    // Made before the start time is read, so that setting it up is not timed.
    Timing timing{0.0, horde::FrameStats(static_cast<std::size_t>(options.frames))};
    const Clock::time_point start = Clock::now();
    Clock::time_point frameStart = start;
    for (int measured = 0; measured < options.frames; ++measured, ++frame) {
        runFrame(frame);
        const Clock::time_point frameEnd = Clock::now();
        timing.stats.add(milliseconds(frameEnd - frameStart));
        // One clock read both ends a frame and starts the next, so no time falls between them; the
        // cost of stats.add() lands in the following frame.
        frameStart = frameEnd;
    }
    timing.perFrame = milliseconds(Clock::now() - start) / options.frames;
    return timing;
}

// Leaves the line open: the caller appends its own counters and the line break. A mean of 2 ms
// with 100 zombies prints as 20 us per zombie.
void printTiming(horde::Mode mode, int zombies, const horde::HordeOptions& options, const Timing& t) {
    std::printf("gloam-horde mode=%s N=%d frames=%d ms_per_frame=%.3f us_per_zombie=%.2f p50_ms=%.3f p95_ms=%.3f "
                "max_ms=%.3f",
                horde::modeName(mode), zombies, options.frames, t.perFrame, 1000.0 * t.perFrame / zombies,
                t.stats.percentile(0.5), t.stats.percentile(0.95), t.stats.max());
}

// Builds a fresh scene for each run, so no zombie or counter carries over from a smaller N; only
// the mesh is shared. Returns false, with no result line printed, when the scene is not ready.
bool runSynthetic(platform::NavMesh& mesh, horde::Mode mode, int zombies, const horde::HordeOptions& options) {
    horde::HordeScene scene(mesh, mode, zombies);
    if (!scene.ready()) return false;
    horde::PhaseClock clock(options.phases);
    const Timing timing = measure(
        options, [&](int frame) { scene.runFrame(frame, clock); },
        [&] {
            // Counters and clock are cleared together, so both cover just the measured frames.
            scene.resetCounters();
            clock.reset();
        });
    const horde::HordeCounters& c = scene.counters();
    printTiming(mode, zombies, options, timing);
    std::printf(" paths=%llu rays=%llu overlaps=%llu moves=%llu sightings=%llu\n",
                static_cast<unsigned long long>(c.paths), static_cast<unsigned long long>(c.rays),
                static_cast<unsigned long long>(c.overlaps), static_cast<unsigned long long>(c.moves),
                static_cast<unsigned long long>(c.sightings));
    if (clock.on()) std::printf("gloam-horde-phases mode=%s N=%d %s\n", horde::modeName(mode), zombies,
                                clock.shares().c_str());
    // Pushes the result out at once, so that it is not lost in a buffer if a later, longer run is
    // stopped.
    std::fflush(stdout);
    return true;
}

bool runBrains(const std::string& content, int zombies, const horde::HordeOptions& options) {
    horde::BrainsScene scene(content, zombies);
    if (!scene.ready()) return false;
    const Timing timing = measure(
        options, [&](int frame) { scene.runFrame(frame); }, [&] { scene.resetCounters(); });
    const horde::BrainsCounters c = scene.counters();
    printTiming(horde::Mode::Brains, zombies, options, timing);
    // Divides the total by zombies times frames: 4500 over 10 zombies and 600 frames prints 0.75.
    std::printf(" chasing=%.2f blows=%llu\n",
                static_cast<double>(c.chasing) / (static_cast<double>(zombies) * options.frames),
                static_cast<unsigned long long>(c.blows));
    std::fflush(stdout);
    return true;
}

// On Linux the link names the running program whatever the working directory. If it can't be read,
// argv[0] is used, which may be a relative path.
std::string executablePath(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : self.string();
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<horde::HordeOptions> options = horde::HordeOptions::parse(argc, argv);
    // Exit code 2 means bad arguments; 1 means that something could not be run.
    if (!options) return 2;
    std::unique_ptr<platform::NavMesh> mesh;
    bool ok = true;
    for (const horde::Mode mode : options->modes) {
        if (mode == horde::Mode::Brains) {
            const auto content = platform::ContentRoots::locate(options->content, executablePath(argv[0]));
            if (!content) {
                platform::logError("bench_horde: no content folder found", options->content.empty() ? "" : " at ",
                                   options->content, "; give one with --content=PATH; the brains run is skipped");
                // Only this mode is given up. The others still run, but the program ends with 1.
                ok = false;
                continue;
            }
            // The call stands left of &&, so that an earlier failure does not keep the later
            // counts from running.
            for (const int zombies : options->zombieCounts) ok = runBrains(*content, zombies, *options) && ok;
            continue;
        }
        // Baked at the first mode that needs it and then reused, so a run of brains alone does not
        // pay for it.
        if (!mesh) mesh = platform::NavMeshBuilder::bake(horde::navGeometry(), horde::navSettings());
        if (!mesh) {
            platform::logError("bench_horde: the horde level's navigation mesh did not bake; nothing is run");
            return 1;
        }
        for (const int zombies : options->zombieCounts) ok = runSynthetic(*mesh, mode, zombies, *options) && ok;
    }
    return ok ? 0 : 1;
}
