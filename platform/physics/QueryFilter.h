#pragma once
// Which bodies a ray, overlap or sweep looks at (internal to platform/physics). A body's layer bit
// is its broadphase group, so the mask test needs no lookup.

#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/RayHit.h"

namespace platform {

struct QueryFilter {
    std::uint32_t mask = 0xffffffffu;
    TriggerQuery triggers = TriggerQuery::Ignore;
    const btCollisionObject* ignore = nullptr;

    bool accepts(const btBroadphaseProxy& proxy) const {
        if ((static_cast<std::uint32_t>(proxy.m_collisionFilterGroup) & mask) == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        if (object == ignore) return false;
        return triggers == TriggerQuery::Collide || object->hasContactResponse();
    }
};

}  // namespace platform
