/*
 * Reports to the contact tracker the bodies a mover's convex shape passes between two placements,
 * where one of the pair is a trigger and the other is not. run() either hands the sweep to the
 * world or walks the trigger list itself, and both ways end in the same callback, which filters
 * candidates and records hits.
 */
#include "platform/physics/TriggerSweep.h"

#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransformUtil.h>

namespace platform {

namespace {

class TriggerSweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    TriggerSweepCallback(const BodyRecord& mover, const BodyPairFilter& pairs, ContactTracker& contacts)
        : mover_(mover), pairs_(pairs), contacts_(contacts) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const BodyRecord* other = BodyRecord::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Exactly one of the two must be a trigger, which also rules out trigger against trigger.
        return other && other != &mover_ && other->trigger != mover_.trigger && pairs_.allows(mover_, *other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (const BodyRecord* other = BodyRecord::of(result.m_hitCollisionObject)) {
            contacts_.addSweptPair(mover_, *other);
        }
        // Nothing here lowers this fraction from its initial 1, so a hit does not shorten the
        // sweep and triggers further along are still found.
        return m_closestHitFraction;
    }

private:
    const BodyRecord& mover_;
    const BodyPairFilter& pairs_;
    ContactTracker& contacts_;
};

}  // namespace

void TriggerSweep::run(const BodyRecord& mover, const btConvexShape& convex, const btTransform& from,
                       const btTransform& to) const {
    TriggerSweepCallback callback(mover, pairs, contacts);
    const std::vector<const btBroadphaseProxy*>& triggers = bodies.triggers();
    // A mover that is itself a trigger looks for bodies that are not, and the trigger list cannot
    // supply those.
    if (mover.trigger || triggers.size() > LayerBodies::kScanLimit) {
        world.convexSweepTest(&convex, from, to, callback);
        return;
    }
    // As btCollisionWorld::convexSweepTest: the shape's bounds over its turn widen each
    // candidate's, and the line between the two places must cross them.
    btVector3 castMin, castMax;
    {
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
        btTransform turn;
        turn.setIdentity();
        turn.setRotation(from.getRotation());
        // The turn has no position and no linear motion, so these bounds are relative to the
        // shape's origin and cover only its rotation.
        convex.calculateTemporalAabb(turn, btVector3(0.0f, 0.0f, 0.0f), angular, 1.0f, castMin, castMax);
    }
    for (const btBroadphaseProxy* proxy : triggers) {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // objectQuerySingle does not consult the filter, so it is asked here first.
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        btVector3 low = proxy->m_aabbMin, high = proxy->m_aabbMax;
        // A trigger spanning 4 to 6 on an axis, with cast bounds of -0.5 to 0.5, becomes 3.5 to
        // 6.5, and the mover shrinks to the point its origin traces.
        AabbExpand(low, high, castMin, castMax);
        // btRayAabb reads this as the end of the path and overwrites it on a hit, so each
        // candidate needs a fresh 1.
        btScalar lambda = 1.0f;
        btVector3 normal;
        if (!btRayAabb(from.getOrigin(), to.getOrigin(), low, high, lambda, normal)) continue;
        btCollisionWorld::objectQuerySingle(&convex, from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0.0f);
    }
}

}  // namespace platform
