#pragma once
// Everything a body is created with. Defaults make a static, solid, 1 kg-if-dynamic body on the
// "Default" layer at the origin.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/ShapeDesc.h"

namespace platform {

enum class BodyKind : std::uint8_t {
    Static,     // never moves by itself; setTransform teleports it
    Kinematic,  // moved by setTransform only; pushes dynamic bodies, is not pushed
    Dynamic,    // moved by the simulation
};

const char* bodyKindName(BodyKind kind);

struct BodyDesc {
    ShapeDesc shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    bool trigger = false;  // reports overlaps, never pushes or is pushed
    BodyKind kind = BodyKind::Static;
    float mass = 1.0f;  // dynamic bodies only
    bool useGravity = true;
    float friction = 0.6f;
    float restitution = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    // Fast small bodies (projectiles) sweep their motion so they do not tunnel through walls.
    bool continuousCollision = false;
    bool enabled = true;
    // Bodies sharing a group other than 0 never touch each other (the bones of one ragdoll).
    std::uint32_t collisionGroup = 0;
    // In the world, moved and simulated, but met by nothing: no contacts, no rays, no overlaps.
    bool ghost = false;
    std::uint64_t userId = 0;
};

}  // namespace platform
