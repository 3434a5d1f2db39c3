#pragma once
// The command line of bench_horde.

#include <optional>
#include <vector>

namespace horde {

enum class Mode { Paths, Crowd };

const char* modeName(Mode mode);

struct HordeOptions {
    std::vector<Mode> modes{Mode::Paths, Mode::Crowd};
    std::vector<int> zombieCounts{10, 100, 300, 1000};
    int frames = 600;
    int warmup = 60;
    // Also print the share of each phase of the frame (costs a clock read per phase and zombie).
    bool phases = false;

    // Nothing (and the problem logged) when an argument is unknown or malformed.
    static std::optional<HordeOptions> parse(int argc, const char* const* argv);
};

}  // namespace horde
