#pragma once
// How a force or torque passed to PhysicsWorld is applied.

#include <cstdint>

#include <glm/vec3.hpp>

namespace platform {

enum class ForceMode : std::uint8_t {
    Force,           // newtons, over the next step; depends on mass
    Acceleration,    // m/s², over the next step; ignores mass
    Impulse,         // N·s, at once; depends on mass
    VelocityChange,  // m/s, at once; ignores mass
};

enum class ForceSpace : std::uint8_t {
    World,  // the vector is in world axes
    Body,   // the vector is in the body's own axes (a relative force)
};

// Forces applied at the start of every step (as ForceMode::Force) until changed or cleared.
struct ContinuousForce {
    glm::vec3 force{0.0f};           // world axes
    glm::vec3 relativeForce{0.0f};   // body axes
    glm::vec3 torque{0.0f};          // world axes
    glm::vec3 relativeTorque{0.0f};  // body axes
};

}  // namespace platform
