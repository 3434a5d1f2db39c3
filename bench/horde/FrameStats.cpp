/*
 * Summarises recorded frame times, sorting a copy for percentiles and scanning for the maximum;
 * without frames both give 0.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>

namespace horde {

double FrameStats::percentile(double fraction) const {
    if (milliseconds_.empty()) return 0.0;
    std::vector<double> sorted = milliseconds_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size()));
    // Ten frames at 0.95 give rank 10, index 9; fraction 0 gives rank 0, held at index 0.
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::max() const {
    return milliseconds_.empty() ? 0.0 : *std::max_element(milliseconds_.begin(), milliseconds_.end());
}

}  // namespace horde
