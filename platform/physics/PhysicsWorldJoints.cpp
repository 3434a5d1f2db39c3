// PhysicsWorld: joints between bodies, and collision groups.

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using bullet::toBt;

namespace {

// A quaternion shorter than 1e-6 is refused along with NaN and infinite values, because toBt
// divides by that length when it normalizes. createJoint runs this test on both frames before it
// converts either.
bool finite(const JointFrame& f) {
    return std::isfinite(f.position.x) && std::isfinite(f.position.y) && std::isfinite(f.position.z) &&
           std::isfinite(f.rotation.x) && std::isfinite(f.rotation.y) && std::isfinite(f.rotation.z) &&
           std::isfinite(f.rotation.w) && glm::length(f.rotation) > 1e-6f;
}

// Rotations need not arrive at unit length: a quaternion of w = 2 and x = y = z = 0 comes out as
// the identity.
btTransform toBt(const JointFrame& f) { return btTransform(bullet::toBt(glm::normalize(f.rotation)), bullet::toBt(f.position)); }

// Why the limits cannot be used, or null.
const char* limitProblem(const JointDesc& d) {
    // Only the limits of the chosen type are examined, so a cone-twist description passes whatever
    // its hinge angles hold, and the other way round.
    if (d.type == JointType::ConeTwist) {
        if (!std::isfinite(d.swing1) || !std::isfinite(d.swing2) || !std::isfinite(d.twist))
            return "cone-twist limits are not finite";
        if (d.swing1 < 0.0f || d.swing2 < 0.0f || d.twist < 0.0f) return "cone-twist limits are negative";
        return nullptr;
    }
    if (!std::isfinite(d.lowerAngle) || !std::isfinite(d.upperAngle)) return "hinge limits are not finite";
    // Equal limits are accepted, which holds the hinge at that one angle.
    if (d.lowerAngle > d.upperAngle) return "hinge lower limit is above the upper one";
    return nullptr;
}

}  // namespace

// Group 0 means no group.
void PhysicsWorld::setCollisionGroup(BodyId id, std::uint32_t group) {
    BodyRecord* record = find(id, "setCollisionGroup");
    if (!record || record->collisionGroup == group) return;
    const bool joining = group != 0;
    // Stored before the world is touched, so that both the pair removal and the re-entry below run
    // with the new number in place. A disabled body that leaves its group needs no more than this.
    record->collisionGroup = group;
    if (joining) {
        removeFilteredPairs();
    } else if (record->enabled) {
        // Pairs it no longer skips are found only when it enters the world again.
        removeFromWorld(*record);
        addToWorld(*record);
    }
}

void PhysicsWorld::setGhost(BodyId id, bool ghost) {
    BodyRecord* record = find(id, "setGhost");
    if (!record || record->ghost == ghost) return;
    // The flag changes while the body is out of the world, so it leaves under the old state and
    // enters under the new one. A disabled body just stores the flag for later.
    if (record->enabled) removeFromWorld(*record);
    record->ghost = ghost;
    if (record->enabled) addToWorld(*record);
}

JointId PhysicsWorld::createJoint(const JointDesc& desc) {
    BodyRecord* a = bodies_.find(desc.bodyA);
    BodyRecord* b = bodies_.find(desc.bodyB);
    if (!a || !b) {
        // When both bodies are missing, the message names only A. This check has to come first,
        // since the context string below reads both records.
        logError("PhysicsWorld::createJoint: body ", a ? "B" : "A", " does not exist; joint not created");
        return {};
    }
    const std::string context = "PhysicsWorld::createJoint (user ids " + std::to_string(a->userId) + " and " +
                                std::to_string(b->userId) + ")";
    if (a == b) {
        logError(context, ": both ends are the same body; joint not created");
        return {};
    }
    if (!finite(desc.frameA) || !finite(desc.frameB)) {
        logError(context, ": a joint frame is not usable; joint not created");
        return {};
    }
    if (const char* problem = limitProblem(desc)) {
        logError(context, ": ", problem, "; joint not created");
        return {};
    }

    auto record = std::make_unique<JointRecord>();
    record->bodyA = desc.bodyA;
    record->bodyB = desc.bodyB;
    if (desc.type == JointType::ConeTwist) {
        auto c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, toBt(desc.frameA), toBt(desc.frameB));
        c->setLimit(desc.swing1, desc.swing2, desc.twist);
        record->constraint = std::move(c);
    } else {
        // Negating the limits alone would reverse their order, so they also trade places: -0.5 to
        // 1.0 becomes -1.0 to 0.5.
        auto c = std::make_unique<btHingeConstraint>(*a->body, *b->body, toBt(desc.frameA), toBt(desc.frameB));
        // Bullet measures the hinge angle the other way round.
        c->setLimit(-desc.upperAngle, -desc.lowerAngle);
        record->constraint = std::move(c);
    }
    // Taken before the move, which leaves record empty.
    JointRecord& stored = *record;
    const JointId id = joints_.insert(std::move(record));
    // Both bodies list the joint, so attachJoints and detachJoints reach it from either end.
    a->joints.push_back(id);
    b->joints.push_back(id);
    // Whether the constraint enters the world is left to updateJoint, so a joint between disabled
    // bodies can be created and waits for them.
    updateJoint(stored);
    return id;
}

void PhysicsWorld::destroyJoint(JointId id) {
    JointRecord* joint = joints_.find(id);
    if (!joint) {
        logWarning("PhysicsWorld::destroyJoint: joint ", id.index, ":", id.generation,
                   " does not exist (destroyed or never created); call ignored");
        return;
    }
    eraseJoint(*joint);
}

void PhysicsWorld::eraseJoint(JointRecord& joint) {
    // The world holds a bare pointer to the constraint, so it must let go before the record that
    // owns it is erased.
    if (joint.inWorld) world_->removeConstraint(joint.constraint.get());
    const JointId id = joint.id;
    // This shortens the joints list of each body still present, so a caller must not be iterating
    // over such a list while it erases joints.
    for (BodyId body : {joint.bodyA, joint.bodyB}) {
        if (BodyRecord* r = bodies_.find(body)) r->joints.erase(std::remove(r->joints.begin(), r->joints.end(), id), r->joints.end());
    }
    joints_.erase(id);
}

// Bullet steps every constraint it holds, so one goes into the world only while both bodies are
// there and it can move one of them.
void PhysicsWorld::updateJoint(JointRecord& joint) {
    const BodyRecord* a = bodies_.find(joint.bodyA);
    const BodyRecord* b = bodies_.find(joint.bodyB);
    const bool acts = a && b && a->enabled && b->enabled &&
                      (a->kind == BodyKind::Dynamic || b->kind == BodyKind::Dynamic);
    // Comparing with the current state makes repeated calls harmless: a constraint is never added
    // or removed twice here. A dynamic body joined to a static one acts; a kinematic one joined to
    // a static one does not.
    if (acts == joint.inWorld) return;
    joint.inWorld = acts;
    if (acts) {
        // The true argument turns off collisions between the two joined bodies. Both are then
        // woken, because a sleeping body would not respond to its new joint.
        world_->addConstraint(joint.constraint.get(), true);
        a->body->activate(true);
        b->body->activate(true);
    } else {
        world_->removeConstraint(joint.constraint.get());
    }
}

// The record must already be marked enabled for its joints to act. A joint whose other body is
// disabled stays out until updateJoint runs with both enabled.
void PhysicsWorld::attachJoints(const BodyRecord& record) {
    for (JointId id : record.joints)
        if (JointRecord* joint = joints_.find(id)) updateJoint(*joint);
}

// Does not go through updateJoint, whose test reads the enabled flags: a body may leave the world
// briefly while still marked enabled, as in setGhost. The joint stays in the table and in both
// lists, ready for attachJoints.
void PhysicsWorld::detachJoints(const BodyRecord& record) {
    for (JointId id : record.joints) {
        JointRecord* joint = joints_.find(id);
        if (!joint || !joint->inWorld) continue;
        world_->removeConstraint(joint->constraint.get());
        joint->inWorld = false;
    }
}

}  // namespace platform
