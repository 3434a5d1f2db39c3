#pragma once
// The sweep of a teleported kinematic body (internal to platform/physics): every trigger pair it
// passes on its way from one place to the other, so that a jump does not step over a trigger.
// A body that is no trigger can meet only triggers; while they are few they are each tested
// (Bullet's own brute-force sweep over the trigger list), otherwise the broadphase is walked.

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "platform/physics/BodyPairFilter.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/LayerBodies.h"

namespace platform {

struct TriggerSweep {
    const btCollisionWorld& world;
    const LayerBodies& bodies;
    const BodyPairFilter& pairs;
    ContactTracker& contacts;

    // `from` and `to` place the mover's convex shape.
    void run(const BodyRecord& mover, const btConvexShape& convex, const btTransform& from, const btTransform& to) const;
};

}  // namespace platform
