#pragma once
// Holds the main loop to a frame rate by sleeping out what is left of each frame's time. A loop
// that fell behind starts counting afresh instead of rushing to catch up.

#include <chrono>

namespace platform {

class FramePacer {
public:
    // Returns once `interval` seconds have passed since the previous call returned; 0 or less
    // returns at once.
    void wait(double interval);

private:
    std::chrono::steady_clock::time_point next_{};
};

}  // namespace platform
