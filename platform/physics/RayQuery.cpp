/*
 * Finds the nearest accepted body along a ray from the candidates the broadphase passes to
 * process. The constructor prepares the inverse direction, signs and length that Bullet's bounds
 * test reads. Each candidate is filtered, then goes to the closed-form shape test or, for a mesh,
 * to testMesh. Both routes lower best_ and set the normal and body with it, so the three describe
 * the same hit.
 */
#include "platform/physics/RayQuery.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/ShapeQueries.h"

namespace platform {

RayQuery::RayQuery(const btVector3& from, const btVector3& direction, float length, const QueryFilter& filter)
    : from_(from), direction_(direction), low_(from), high_(from), length_(length), best_(length), filter_(filter) {
    low_.setMin(from + direction * length);
    high_.setMax(from + direction * length);
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a huge inverse in place of a division by zero; a component of 0.5
        // gives 2.
        m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
}

bool RayQuery::process(const btBroadphaseProxy* proxy) {
    // Returning true skips this proxy and lets the search go on.
    if (!filter_.accepts(*proxy)) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const BodyRecord* record = BodyRecord::of(object);
    if (!record) return true;
    if (record->shape->type() == ShapeType::Mesh) {
        testMesh(object);
        return true;
    }
    float distance = 0.0f;
    btVector3 normal;
    // A body at exactly the best distance does not replace the earlier one.
    if (shapes::raycast(*record->shape, object->getWorldTransform(), from_, direction_, best_, distance, normal) &&
        distance < best_) {
        best_ = distance;
        normal_ = normal;
        hit_ = record;
    }
    return true;
}

bool RayQuery::crossesBounds(const btBroadphaseProxy& proxy) const {
    // A diagonal ray's box covers far more space than the ray, so passing this test still needs
    // the slab test below.
    if (!TestAabbAgainstAabb2(low_, high_, proxy.m_aabbMin, proxy.m_aabbMax)) return false;
    const btVector3 bounds[2] = {proxy.m_aabbMin, proxy.m_aabbMax};
    btScalar enter = 0.0f;
    return btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max);
}

void RayQuery::testMesh(btCollisionObject* object) {
    // Fractions run over the full length, not the best distance: with length 100 and best 25 the
    // search starts at 0.25, and a hit at 0.1 is 10 away.
    const btVector3 to = from_ + direction_ * length_;
    btCollisionWorld::ClosestRayResultCallback result(from_, to);
    // Only hits nearer than the best so far count.
    result.m_closestHitFraction = best_ / length_;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                    btTransform(btQuaternion::getIdentity(), to), object, object->getCollisionShape(),
                                    object->getWorldTransform(), result);
    if (!result.hasHit()) return;
    best_ = result.m_closestHitFraction * length_;
    normal_ = result.m_hitNormalWorld.normalized();
    hit_ = BodyRecord::of(object);
}

}  // namespace platform
