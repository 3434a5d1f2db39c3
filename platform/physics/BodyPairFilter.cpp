/*
 * Decides from two body records whether the pair may touch, both for Bullet's broadphase callback
 * and for direct callers of allows().
 */
#include "platform/physics/BodyPairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace platform {

bool BodyPairFilter::allows(const BodyRecord& a, const BodyRecord& b) const {
    if (a.ghost || b.ghost) return false;
    if (!layers_.collide(a.layer, b.layer)) return false;
    // Group 0 means no group, so two bodies that both have 0 go on to the remaining tests.
    if (a.collisionGroup != 0 && a.collisionGroup == b.collisionGroup) return false;
    if (a.trigger || b.trigger) {
        if (a.trigger && b.trigger) return false;
        const BodyRecord& other = a.trigger ? b : a;
        // A kinematic body passes, so a moving character is noticed by a static trigger.
        return other.kind != BodyKind::Static;
    }
    return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

bool BodyPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const BodyRecord* a = BodyRecord::of(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const BodyRecord* b = BodyRecord::of(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    return allows(*a, *b);
}

}  // namespace platform
