#pragma once
// Small builders for test scenes: one call per body, fixed step of 0.02 s.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace platform::test {

constexpr float kStep = 0.02f;

inline BodyId addBody(PhysicsWorld& world, const ShapeDesc& shape, glm::vec3 position,
                      BodyKind kind = BodyKind::Static, int layer = 0, bool trigger = false,
                      std::uint64_t userId = 0) {
    BodyDesc desc;
    desc.shape = shape;
    desc.position = position;
    desc.kind = kind;
    desc.layer = layer;
    desc.trigger = trigger;
    desc.userId = userId;
    return world.createBody(desc);
}

// A 200 x 200 m floor whose top is at y = 0.
inline BodyId addFloor(PhysicsWorld& world, int layer = 0) {
    return addBody(world, ShapeDesc::box(glm::vec3(100.0f, 0.5f, 100.0f)), glm::vec3(0.0f, -0.5f, 0.0f),
                   BodyKind::Static, layer);
}

inline void stepFor(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.step(kStep);
}

}  // namespace platform::test
