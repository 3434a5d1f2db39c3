#include "level/TimeLabel.h"

#include <cmath>
#include <cstdio>

namespace gloam {

std::string TimeLabel::minutesSeconds(float seconds) {
    // Bad input shows as a label, never as an overflow: about three years is plenty for a timer.
    constexpr float kLimit = 1e8f;
    if (!std::isfinite(seconds)) seconds = 0.f;
    seconds = std::fmax(-kLimit, std::fmin(kLimit, seconds));
    int minutes = int(std::floor(seconds / 60.f));
    int secs = int(std::nearbyint(std::fmod(seconds, 60.f)));
    if (secs == 60) {
        ++minutes;
        secs = 0;
    }
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d", minutes, secs);
    return out;
}

}  // namespace gloam
