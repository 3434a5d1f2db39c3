#pragma once
// The command line of bench_horde.

#include <optional>
#include <string>
#include <vector>

namespace horde {

// Brains runs the game's own zombies in the graveyard; it needs the content folder.
enum class Mode { Paths, Crowd, Brains };

const char* modeName(Mode mode);

struct HordeOptions {
    std::vector<Mode> modes{Mode::Paths, Mode::Crowd};
    std::vector<int> zombieCounts{10, 100, 300, 1000};
    int frames = 600;
    int warmup = 60;
    // Also print the share of each phase of the frame (costs a clock read per phase and zombie).
    bool phases = false;
    // The game's content folder; empty: found from the program's own place, as the game does.
    std::string content;

    // Nothing (and the problem logged) when an argument is unknown or malformed.
    static std::optional<HordeOptions> parse(int argc, const char* const* argv);
};

}  // namespace horde
