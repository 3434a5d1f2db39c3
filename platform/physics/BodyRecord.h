#pragma once
// What PhysicsWorld keeps for one body (internal to platform/physics). The Bullet object's user
// pointer points back here, so callbacks reach the record without a lookup.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/vec3.hpp>

#include "platform/physics/BodyDesc.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/Force.h"
#include "platform/physics/JointDesc.h"

namespace platform {

constexpr std::size_t kNoLayerSlot = static_cast<std::size_t>(-1);

// The fields every teleport and every step read come first, in one cache line: a horde's
// records are walked several times a frame and would not all fit in the cache otherwise.
struct alignas(64) BodyRecord {
    BodyId id;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool enabled = true;
    bool useGravity = true;
    bool ghost = false;  // met by nothing: no contacts and no queries
    bool hasContinuousForce = false;
    int layer = 0;
    std::uint32_t collisionGroup = 0;
    std::unique_ptr<CollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    // A kinematic body teleported since the last step sweeps from sweepFrom so triggers notice it;
    // it waits in the world's list of teleports at sweepSlot while sweepRound is the world's.
    std::uint64_t sweepRound = 0;
    // Velocity when the current step began: what a collision that this step finds reports.
    glm::vec3 stepStartVelocity{0.0f};
    std::uint32_t sweepSlot = 0;

    std::uint64_t userId = 0;
    float mass = 1.0f;
    // Its place in the world's list of the layer's bodies while it is in the world.
    std::size_t layerSlot = kNoLayerSlot;
    // And in its list of triggers, when it is one.
    std::size_t triggerSlot = kNoLayerSlot;
    // The joints that hold it; they go with it.
    std::vector<JointId> joints;
    ContinuousForce continuousForce;
    btTransform sweepFrom = btTransform::getIdentity();

    static BodyRecord* of(const btCollisionObject* object) {
        return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
    }
};

}  // namespace platform
