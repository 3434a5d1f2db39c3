#pragma once
// The nearest body along a ray, gathered from the broadphase (internal to platform/physics):
// boxes, spheres and capsules are solved exactly, meshes by Bullet's triangle ray test.

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btVector3.h>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/QueryFilter.h"

namespace platform {

class RayQuery : public btBroadphaseRayCallback {
public:
    // `direction` is a unit vector; hits lie within `length` of `from`.
    RayQuery(const btVector3& from, const btVector3& direction, float length, const QueryFilter& filter);

    bool process(const btBroadphaseProxy* proxy) override;
    // The ray passes through the proxy's bounds within its length (the broadphase's own test).
    bool crossesBounds(const btBroadphaseProxy& proxy) const;

    const BodyRecord* hit() const { return hit_; }
    float distance() const { return best_; }
    const btVector3& normal() const { return normal_; }

private:
    void testMesh(btCollisionObject* object);

    btVector3 from_;
    btVector3 direction_;
    btVector3 low_;   // bounds of the ray, a cheap first test before the slab test
    btVector3 high_;
    float length_;
    float best_;
    QueryFilter filter_;
    btVector3 normal_{0.0f, 0.0f, 0.0f};
    const BodyRecord* hit_ = nullptr;
};

}  // namespace platform
