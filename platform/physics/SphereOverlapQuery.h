#pragma once
// The bodies whose shapes reach into a sphere, gathered from the broadphase into the caller's
// buffer (internal to platform/physics). Boxes, spheres and capsules are measured exactly; meshes
// are tested by Bullet against `sphere`, a collision object outside the world.

#include <cstddef>
#include <span>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include "platform/physics/BodyId.h"
#include "platform/physics/QueryFilter.h"

class btCollisionWorld;

namespace platform {

class SphereOverlapQuery : public btBroadphaseAabbCallback {
public:
    SphereOverlapQuery(btCollisionWorld& world, btCollisionObject& sphere, float radius, const QueryFilter& filter,
                       std::span<BodyId> out)
        : world_(world), sphere_(sphere), radius_(radius), filter_(filter), out_(out) {}

    bool process(const btBroadphaseProxy* proxy) override;
    int count() const { return static_cast<int>(count_); }

private:
    btCollisionWorld& world_;
    btCollisionObject& sphere_;
    float radius_;
    QueryFilter filter_;
    std::span<BodyId> out_;
    std::size_t count_ = 0;
};

}  // namespace platform
