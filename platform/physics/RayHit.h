#pragma once
// The first body a ray meets.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/BodyId.h"

namespace platform {

struct RayHit {
    BodyId body;
    std::uint64_t userId = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin to point
};

// Whether a query sees trigger volumes.
enum class TriggerQuery : std::uint8_t { Ignore, Collide };

}  // namespace platform
