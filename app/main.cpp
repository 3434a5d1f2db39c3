// gloam: the game's executable. Until levels exist it runs a world headless for a number of
// frames with a fixed frame time, which is also what CI and the benchmarks build on.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

struct Options {
    bool headless = false;
    int frames = 600;
    float dt = 1.f / 60.f;
    std::uint64_t seed = 1;
};

void usage() {
    std::fprintf(stderr,
                 "usage: gloam [--headless] [--frames N] [--dt SECONDS] [--seed N]\n"
                 "  --headless   run without a window\n"
                 "  --frames N   frames to run (default 600)\n"
                 "  --dt S       fixed frame time in seconds (default 1/60)\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "gloam: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            o.frames = std::atoi(v);
        } else if (a == "--dt") {
            const char* v = value("--dt");
            if (!v) return false;
            o.dt = std::strtof(v, nullptr);
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "gloam: unknown option '%s'\n", argv[i]);
            usage();
            return false;
        }
    }
    if (o.frames < 0 || !(o.dt > 0)) {
        std::fprintf(stderr, "gloam: --frames must be >= 0 and --dt > 0\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    platform::World world(o.seed);
    world.runFrames(o.frames, o.dt);
    std::printf("gloam: ran %d frames of %.4f s headless; game time %.3f s, %zu objects\n", o.frames, o.dt,
                world.time().time(), world.objects().size());
    return 0;
}
