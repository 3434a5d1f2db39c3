/*
 * Advances one 64-bit state and derives every number from next(), so results depend on the seed
 * and on the order and kind of calls.
 */
#include "platform/core/Random.h"

namespace platform {

void Random::setSeed(std::uint64_t seed) {
    state_ = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    next();
}

std::uint32_t Random::next() {
    // PCG-XSH-RR: small, fast and well distributed.
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const std::uint32_t xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const std::uint32_t rot = std::uint32_t(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, gives 1.
float Random::value() { return float(next() >> 8) * (1.f / 16777215.f); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Taken in 64 bits because max - min can exceed an int. For range(0, 10) a draw of 2^31 gives
    // 5.
    const std::uint64_t span = std::uint64_t(std::int64_t(max) - min);
    return int(min + std::int64_t((std::uint64_t(next()) * span) >> 32));
}

glm::vec2 Random::insideUnitCircle() {
    // Points outside are drawn again, which keeps the spread even but makes the number of draws
    // vary.
    for (;;) {
        glm::vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace platform
