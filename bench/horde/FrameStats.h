#pragma once
// Wall times of the measured frames and what the result line reports of them.

#include <cstddef>
#include <vector>

namespace horde {

class FrameStats {
public:
    explicit FrameStats(std::size_t frames) { milliseconds_.reserve(frames); }

    void add(double milliseconds) { milliseconds_.push_back(milliseconds); }
    std::size_t frames() const { return milliseconds_.size(); }
    // Nearest rank: the smallest time that at least `fraction` of the frames do not exceed.
    double percentile(double fraction) const;
    double max() const;

private:
    std::vector<double> milliseconds_;
};

}  // namespace horde
