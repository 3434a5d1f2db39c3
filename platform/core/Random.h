#pragma once
// The seeded random source all game code draws from, so a run with a seed repeats exactly.
// Its own generator and conversions (not <random>'s distributions) keep sequences identical
// across standard libraries.

#include <cstdint>

#include <glm/glm.hpp>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint32_t next();
    // Uniform in [0, 1].
    float value();
    // Uniform in [min, max].
    float range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    int range(int min, int max);
    glm::vec2 insideUnitCircle();
    glm::vec3 insideUnitSphere();

private:
    std::uint64_t state_ = 0;
};

}  // namespace platform
