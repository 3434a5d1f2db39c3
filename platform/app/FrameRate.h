#pragma once
// How fast the main loop runs: capped at a target rate, or, with vsync on, paced by the
// display, which then overrides the target.

namespace platform {

struct FrameRate {
    static constexpr int kMaxVSyncCount = 4;

    int targetFrameRate = 60;  // frames per second; 0 or less: no cap
    int vSyncCount = 0;        // display refreshes per frame; 0: do not wait for the display

    // Seconds the main loop leaves between frames; 0 when the display paces it or nothing caps it.
    double frameInterval() const {
        if (vSyncCount > 0 || targetFrameRate <= 0) return 0.0;
        return 1.0 / targetFrameRate;
    }
};

}  // namespace platform
