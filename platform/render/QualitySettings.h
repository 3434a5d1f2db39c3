#pragma once
// The engine's graphics quality levels and the one in use. The game's presets pick a level by
// index: 0 "Low", 1 "Medium", 2 "High", 3 "Lowest" (the cheapest, for weak phones). The
// renderer reads the current level every frame, so a change shows in the next frame.

#include <array>

#include "platform/core/WorldService.h"
#include "platform/render/QualityLevel.h"

namespace platform {

class QualitySettings : public WorldService {
public:
    static constexpr int kLevelCount = 4;
    static constexpr int kDefaultLevel = 1;

    explicit QualitySettings(World& world);

    int qualityLevel() const { return current_; }
    // False (logged, level unchanged) for an index outside 0..3.
    bool setQualityLevel(int level);
    const QualityLevel& current() const { return levels_[std::size_t(current_)]; }

    // The level at an index of 0..3; nullptr for any other index.
    const QualityLevel* level(int index) const {
        return index >= 0 && index < kLevelCount ? &levels_[std::size_t(index)] : nullptr;
    }

private:
    std::array<QualityLevel, kLevelCount> levels_;
    int current_ = kDefaultLevel;
};

}  // namespace platform
