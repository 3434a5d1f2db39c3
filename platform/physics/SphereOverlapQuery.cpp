/*
 * Tests the candidates the broadphase hands to process() against the sphere and appends the ids of
 * the matches to the caller's span.
 */
#include "platform/physics/SphereOverlapQuery.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/ShapeQueries.h"

namespace platform {

namespace {

class MeshContactCallback : public btCollisionWorld::ContactResultCallback {
public:
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Closest-point algorithms also report near misses; only real overlap counts.
        touching = touching || point.getDistance() <= 0.0f;
        return 0.0f;
    }
    bool touching = false;
};

}  // namespace

bool SphereOverlapQuery::process(const btBroadphaseProxy* proxy) {
    // With room for 8 ids, a ninth match is dropped and count() stays at 8; an empty span collects
    // nothing.
    if (count_ >= out_.size() || !filter_.accepts(*proxy)) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const BodyRecord* record = BodyRecord::of(object);
    if (!record) return true;
    bool inside = false;
    if (record->shape->type() == ShapeType::Mesh) {
        MeshContactCallback contact;
        world_.contactPairTest(&sphere_, object, contact);
        inside = contact.touching;
    } else {
        // Reaching the surface exactly counts: with radius 2, distance 2 is in. Meshes use the
        // shape of sphere_ instead, so radius_ must agree with it.
        inside = shapes::distanceTo(*record->shape, object->getWorldTransform(),
                                    sphere_.getWorldTransform().getOrigin()) <= radius_;
    }
    if (inside) out_[count_++] = record->id;
    return true;
}

}  // namespace platform
