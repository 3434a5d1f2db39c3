#pragma once
// The joints of a PhysicsWorld by id (internal to platform/physics), each holding the Bullet
// constraint and the two bodies it binds.

#include <memory>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "platform/physics/BodyId.h"
#include "platform/physics/JointDesc.h"
#include "platform/physics/SlotTable.h"

namespace platform {

struct JointRecord {
    JointId id;
    BodyId bodyA;
    BodyId bodyB;
    bool inWorld = false;
    std::unique_ptr<btTypedConstraint> constraint;
};

using JointTable = SlotTable<JointRecord, JointId>;

}  // namespace platform
