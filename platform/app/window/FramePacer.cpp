/*
 * Advances a deadline by one interval per call and sleeps until it, so waking 1 ms late shortens
 * the next sleep by 1 ms instead of adding up.
 */
#include "platform/app/window/FramePacer.h"

#include <thread>

namespace platform {

void FramePacer::wait(double interval) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (interval <= 0) {
        next_ = now;
        return;
    }
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    next_ += step;
    if (next_ <= now) {
        next_ = now;
        return;
    }
    if (next_ > now + step) next_ = now + step;
    std::this_thread::sleep_until(next_);
}

}  // namespace platform
