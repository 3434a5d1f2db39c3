/*
 * Names the phases and formats the time booked to them as percentages of their sum.
 */
#include "PhaseClock.h"

#include <cstdio>

namespace horde {

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Player: return "player";
        case Phase::Paths: return "paths";
        case Phase::Crowd: return "crowd";
        case Phase::Moves: return "moves";
        case Phase::Overlaps: return "overlaps";
        case Phase::Rays: return "rays";
        case Phase::Step: return "step";
        // Count only sizes the array of times, so it has no name and falls through to the
        // fallback.
        case Phase::Count: break;
    }
    return "?";
}

std::string PhaseClock::shares() const {
    std::chrono::steady_clock::duration total{};
    for (const auto& spent : spent_) total += spent;
    std::string text;
    // Nothing was booked, as when the clock is off, and the shares below would divide by zero.
    if (total.count() == 0) return text;
    for (std::size_t i = 0; i < spent_.size(); ++i) {
        // Leaves out phases the mode never enters, such as crowd in a paths run. A phase with 3 of
        // 12 ms prints as 25.0%.
        if (spent_[i].count() == 0) continue;
        char part[64];
        std::snprintf(part, sizeof part, "%s%s=%.1f%%", text.empty() ? "" : " ", phaseName(static_cast<Phase>(i)),
                      100.0 * static_cast<double>(spent_[i].count()) / static_cast<double>(total.count()));
        text += part;
    }
    return text;
}

}  // namespace horde
