#pragma once
// Where a frame's time goes, for profiling runs (--phases). Each lap() books the time since the
// previous mark to one phase. A clock that is off reads no time at all, so the plain run pays
// nothing for it.

#include <array>
#include <chrono>
#include <string>

namespace horde {

enum class Phase { Player, Paths, Crowd, Moves, Overlaps, Rays, Step, Count };

const char* phaseName(Phase phase);

class PhaseClock {
public:
    explicit PhaseClock(bool on) : on_(on) {}

    bool on() const { return on_; }
    void mark() {
        if (on_) last_ = std::chrono::steady_clock::now();
    }
    void lap(Phase phase) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        spent_[static_cast<std::size_t>(phase)] += now - last_;
        last_ = now;
    }
    void reset() { spent_.fill({}); }
    // "paths=12.3% moves=..." over the phases that took any time.
    std::string shares() const;

private:
    bool on_;
    std::chrono::steady_clock::time_point last_{};
    std::array<std::chrono::steady_clock::duration, static_cast<std::size_t>(Phase::Count)> spent_{};
};

}  // namespace horde
