/*
 * Runs one Bullet dynamics world behind body ids, each standing for a BodyRecord that owns its
 * btRigidBody and shape. Changes that Bullet fixes when a body is added, such as kind, layer or
 * shape, go through removeFromWorld, the change, then addToWorld. setTransform notes kinematic
 * jumps in teleported_, and step drains that list after Bullet has moved the dynamic bodies,
 * adding sweep results and mover touches to contacts_ between its beginStep and finishStep. Ray
 * and sphere queries visit either layerBodies_ or the broadphase tree, whichever suits the number
 * of bodies under the mask.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btAlignedAllocator.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/PooledHeap.h"
#include "platform/physics/BodyPairFilter.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/SphereOverlapQuery.h"
#include "platform/physics/TriggerSweep.h"

namespace platform {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Set before main, ahead of any shape or body: every block Bullet frees goes back where it came from.
[[maybe_unused]] const bool bulletOnPooledHeap = [] {
    // Both functions are swapped in one call, because a block taken from one heap and given back
    // to another would corrupt memory. When kUsed is false, Bullet keeps its own allocator.
    if (pooled_heap::kUsed) btAlignedAllocSetCustom(pooled_heap::allocate, pooled_heap::release);
    return true;
}();

constexpr float kDefaultGravity = -9.81f;

// Gate for vectors on their way into Bullet: a single NaN or infinity in a transform or velocity
// would spread through bounds and solver to the bodies it touches.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Builds the prefix for log messages, for example "PhysicsWorld::createBody (user id 42)", so a
// warning can be traced to the object that owns the body.
std::string bodyContext(const char* what, std::uint64_t userId) {
    return std::string("PhysicsWorld::") + what + " (user id " + std::to_string(userId) + ")";
}

// Bullet keeps a manifold's old points until the bounds separate, and a body that has passed the
// middle of a trigger keeps a deep point on the far face: trigger pairs start each pass empty, so
// they hold only what touches now. Pairs asleep are not processed and keep theirs.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A new pair has no algorithm yet and so nothing to clear; the default callback below creates
    // it. needsCollision is false when both bodies sleep, and clearing then would lose contacts
    // that nothing refills in this pass.
    if (pair.m_algorithm && (!a->hasContactResponse() || !b->hasContactResponse()) && dispatcher.needsCollision(a, b)) {
        // Kept between calls and emptied with resize(0), which leaves the capacity, so the array
        // doesn't allocate for each pair. It is thread_local so that threads running the callback
        // don't share it.
        thread_local btManifoldArray manifolds;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    // Must follow the clearing: this call runs the narrow phase and fills the manifolds with the
    // points that touch at the present transforms.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Broadphase callback that activates the dynamic bodies among the proxies it is given. Static and
// kinematic bodies are passed over, as are objects without a record.
class NeighbourWaker : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* record = BodyRecord::of(object);
        if (record && record->kind == BodyKind::Dynamic) object->activate(true);
        return true;
    }
};

// Pair cache callback in which returning true tells Bullet to delete the pair. Pairs where either
// object lacks a record are kept, since the filter needs both records to judge.
class FilteredPairRemover : public btOverlapCallback {
public:
    explicit FilteredPairRemover(const BodyPairFilter& pairs) : pairs_(pairs) {}
    bool processOverlap(btBroadphasePair& pair) override {
        const BodyRecord* a = BodyRecord::of(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const BodyRecord* b = BodyRecord::of(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        return a && b && !pairs_.allows(*a, *b);
    }

private:
    const BodyPairFilter& pairs_;
};

// New pairs are looked for once per step rather than at every teleport: hundreds of agents
// move each frame, and only the step needs the pairs. A leaf gets room ahead of its motion (half
// its size), so an agent walking a few centimetres a frame goes back into the tree every few
// frames instead of every frame.
std::unique_ptr<btBroadphaseInterface> makeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;
    broadphase->setVelocityPrediction(0.5f);
    return broadphase;
}

// Static and kinematic bodies move only when teleported, which updates their bounds at once:
// the step refreshes the bounds of the dynamic ones alone.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Because of this narrowing, code that moves a static or kinematic body has to call
    // updateSingleAabb itself, as setTransform does; otherwise the broadphase keeps finding the
    // body at its old place. Sleeping dynamic bodies are skipped too while m_forceUpdateAllAabbs
    // is off.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!object->isStaticOrKinematicObject() && (m_forceUpdateAllAabbs || object->isActive()))
                updateSingleAabb(object);
        }
    }
};

}  // namespace

// Members are initialised in the order the header declares them, not the order written here. Since
// the world takes raw pointers to the dispatcher, broadphase, solver and configuration, those must
// be declared before it, which also makes them outlive it on destruction.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(makeBroadphase()),
      pairFilter_(std::make_unique<BodyPairFilter>(layers_)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get())),
      querySphere_(std::make_unique<btSphereShape>(1.0f)),
      queryObject_(std::make_unique<btCollisionObject>()) {
    // Bullet asks this filter when a pair is about to enter the cache, not again for pairs already
    // there. A change in the layer matrix therefore needs removeFilteredPairs to take effect on
    // bodies that overlap at that moment.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    dispatcher_->setNearCallback(&nearCallback);
    world_->setGravity(btVector3(0.0f, kDefaultGravity, 0.0f));
    // Only moving bodies need fresh bounds each step; teleports update theirs at once.
    world_->setForceUpdateAllAabbs(false);
    // The query object borrows the unit sphere and isn't added to the world, so the simulation
    // doesn't see it; overlapSphere resizes and places it for each call.
    queryObject_->setCollisionShape(querySphere_.get());
}

// Joints leave first because Bullet's removeConstraint reaches into both bodies of a constraint,
// which must still exist. Bodies then leave while the world is alive, so that their broadphase
// proxies and cached pairs are released. Disabled bodies and detached joints aren't in the world
// and are skipped.
PhysicsWorld::~PhysicsWorld() {
    joints_.forEach([this](JointRecord& joint) {
        if (joint.inWorld) world_->removeConstraint(joint.constraint.get());
    });
    bodies_.forEach([this](BodyRecord& record) {
        if (record.enabled) world_->removeRigidBody(record.body.get());
    });
}

// Common lookup for the calls that take an id: on null the caller returns without effect or with a
// neutral value, such as a zero vector. Code that expects bodies to have vanished, such as the
// sweep and the mover touches, asks bodies_ directly and so logs nothing.
BodyRecord* PhysicsWorld::find(BodyId id, const char* what) const {
    BodyRecord* record = bodies_.find(id);
    if (!record) {
        logWarning("PhysicsWorld::", what, ": body ", id.index, ":", id.generation,
                   " does not exist (destroyed or never created); call ignored");
    }
    return record;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (!LayerTable::isValid(a) || !LayerTable::isValid(b)) {
        logError("PhysicsWorld::setLayersCollide: layers ", a, " and ", b,
                 " must both be in 0..31; matrix unchanged");
        return;
    }
    // An unchanged setting ends here, which spares the pass over the pair cache or the re-adding
    // of a whole layer.
    if (layers_.collide(a, b) == collide) return;
    layers_.setCollide(a, b, collide);
    // Switching a pairing off needs no re-adding: the matrix already holds the new value, so the
    // filter now refuses the cached pairs between the two layers and they can be deleted in place.
    if (!collide) {
        removeFilteredPairs();
        return;
    }
    // Bullet looks for new pairs only among bodies that moved or were added: re-adding finds
    // the ones that overlap already.
    bodies_.forEach([this, a](BodyRecord& record) {
        // Re-adding layer a alone is enough, because each pair between a and b has one body on
        // that side. The loop changes Bullet's world but not bodies_, so iterating over it stays
        // valid.
        if (record.enabled && record.layer == a) {
            removeFromWorld(record);
            addToWorld(record);
        }
    });
}

// Walks the whole pair cache and deletes what the filter refuses under the current matrix, so
// layers_ must be updated first. The dispatcher is passed along because deleting a pair also frees
// its collision algorithm and manifolds.
void PhysicsWorld::removeFilteredPairs() {
    FilteredPairRemover remover(*pairFilter_);
    broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&remover, dispatcher_.get());
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    if (!finite(gravity)) {
        logError("PhysicsWorld::setGravity: gravity is not finite; gravity unchanged");
        return;
    }
    world_->setGravity(toBt(gravity));
    // Bullet updates only awake bodies; sleeping ones would wake with the old gravity.
    bodies_.forEach([&](BodyRecord& record) {
        // Disabled dynamic bodies are reached here as well. Kinematic ones are left out because
        // applyKind gives them the current gravity when they turn dynamic. Setting gravity doesn't
        // wake a sleeper; it acts once something else does.
        if (record.kind == BodyKind::Dynamic && record.useGravity) record.body->setGravity(toBt(gravity));
    });
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(world_->getGravity()); }

// Unusable input is refused before anything is stored, and the caller gets an empty id. Otherwise
// the order is shape, record, Bullet body, kind, storage, and last the world, since addToWorld
// needs a finished body. A disabled body is stored complete but stays out of the world until
// setEnabled.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    const std::string context = bodyContext("createBody", desc.userId);
    if (!finite(desc.position) || !finite(desc.rotation)) {
        logError(context, ": position or rotation is not finite; body not created");
        return {};
    }
    if (!LayerTable::isValid(desc.layer)) {
        logError(context, ": layer ", desc.layer, " is outside 0..31; body not created");
        return {};
    }
    std::unique_ptr<CollisionShape> shape = CollisionShape::create(desc.shape, context);
    if (!shape) return {};

    auto record = std::make_unique<BodyRecord>();
    record->userId = desc.userId;
    record->kind = desc.kind;
    record->trigger = desc.trigger;
    record->enabled = desc.enabled;
    record->useGravity = desc.useGravity;
    record->layer = desc.layer;
    record->collisionGroup = desc.collisionGroup;
    record->ghost = desc.ghost;
    record->mass = desc.mass;
    // Tested against desc.kind but written to record->kind, so the mass check below sees the body
    // as kinematic and leaves its mass alone.
    if (shape->type() == ShapeType::Mesh && desc.kind == BodyKind::Dynamic) {
        logError(context, ": mesh shapes cannot be dynamic; body created kinematic");
        record->kind = BodyKind::Kinematic;
    }
    // Written as a negated condition so that NaN fails it too: masses of 0, -2, NaN or infinity
    // all become 1. A kinematic body keeps whatever mass it was given, and setKinematic checks it
    // later.
    if (record->kind == BodyKind::Dynamic && !(std::isfinite(desc.mass) && desc.mass > 0.0f)) {
        logWarning(context, ": dynamic body mass must be positive, got ", desc.mass, "; using 1 kg");
        record->mass = 1.0f;
    }

    // Mass 0 is a placeholder until applyKind sets the real mass and inertia. With no motion
    // state, the transform held in the body itself is the one Bullet reads and writes.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape->shape());
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    record->body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record->body;
    // The rotation is brought to unit length because Bullet builds a rotation matrix from it;
    // glm::normalize turns a zero quaternion into the identity.
    const btTransform start(toBt(glm::normalize(desc.rotation)), toBt(desc.position));
    body.setWorldTransform(start);
    // Equal to the world transform, so that a kinematic body shows no movement, and thus no
    // velocity, in its first step.
    body.setInterpolationWorldTransform(start);
    // The record lives on the heap, so this pointer remains valid when the unique_ptr moves into
    // bodies_ below.
    body.setUserPointer(record.get());
    // Contacts of a trigger are still found and kept in manifolds, but the solver doesn't push the
    // bodies apart.
    if (desc.trigger) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet sweeps the body only in steps where it moves further than the threshold. With an
    // inner radius of 0.5 that is more than 0.5 per step, and the swept sphere has radius 0.4,
    // small enough to stay inside the shape. An inner radius of 0 leaves continuous collision off.
    if (desc.continuousCollision && shape->innerRadius() > 0.0f) {
        body.setCcdMotionThreshold(shape->innerRadius());
        body.setCcdSweptSphereRadius(0.8f * shape->innerRadius());
    }
    // Must come before applyKind, which computes a dynamic body's inertia from record->shape.
    record->shape = std::move(shape);
    applyKind(*record);

    BodyRecord& stored = *record;
    const BodyId id = bodies_.insert(std::move(record));
    if (stored.enabled) addToWorld(stored);
    return id;
}

// The body leaves the world first, then its joints are erased, and the record goes last, because
// the joints still refer to its btRigidBody.
void PhysicsWorld::destroyBody(BodyId id) {
    BodyRecord* record = find(id, "destroyBody");
    if (!record) return;
    if (record->enabled) removeFromWorld(*record);
    // The list is read afresh on each pass because eraseJoint may change it. An id whose joint no
    // longer exists is simply dropped, so the loop always gets shorter lists and ends.
    while (!record->joints.empty()) {
        JointRecord* joint = joints_.find(record->joints.back());
        if (joint) eraseJoint(*joint);
        else record->joints.pop_back();
    }
    bodies_.erase(id);
}

// The mask of -1 accepts all groups, leaving the decision about pairs to the filter. addRigidBody
// comes first because it creates the proxy whose bounds wakeNeighbours reads. The kind flags must
// be final by now: Bullet sorts the body into its static or non-static handling here.
void PhysicsWorld::addToWorld(BodyRecord& record) {
    // A ghost's broadphase group is empty, so no query mask and no mover's layers take it in.
    world_->addRigidBody(record.body.get(), record.ghost ? 0 : static_cast<int>(LayerTable::bit(record.layer)), -1);
    if (!record.ghost) layerBodies_.add(record);
    if (record.kind == BodyKind::Dynamic) {
        record.body->activate(true);
    } else {
        wakeNeighbours(*record.body);
    }
    attachJoints(record);
}

// Undoes addToWorld. The neighbours are woken before removeRigidBody, which destroys the proxy and
// with it the bounds to search. The record's layer must still be the one it was added under, so
// callers change it only after this returns.
void PhysicsWorld::removeFromWorld(BodyRecord& record) {
    detachJoints(record);
    wakeNeighbours(*record.body);
    if (!record.ghost) layerBodies_.remove(record);
    world_->removeRigidBody(record.body.get());
}

// A sleeping body is not tested again until something wakes it: when a body appears, leaves or
// jumps, the dynamic bodies around it wake up to fall, settle or report the change.
void PhysicsWorld::wakeNeighbours(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // No proxy means the body isn't in the world and has no neighbours to wake.
    if (!proxy) return;
    NeighbourWaker waker;
    // Searches the bounds last stored in the broadphase, which can lag behind the body's
    // transform; setTransform uses this to reach the bodies at the place being left.
    broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// Rewrites flags, mass, activation state and gravity from the record and stops the body. The
// callers run it while the body is outside the world, as Bullet wouldn't re-sort a body already
// added. Velocities worth keeping must be saved beforehand, as setShape does.
void PhysicsWorld::applyKind(BodyRecord& record) {
    btRigidBody& body = *record.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    switch (record.kind) {
        case BodyKind::Static:
            body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            break;
        case BodyKind::Kinematic:
            body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // A kinematic body that fell asleep would stop being tested against sleeping
            // neighbours, so it is kept active for as long as it has this kind.
            body.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyKind::Dynamic: {
            btVector3 inertia(0.0f, 0.0f, 0.0f);
            record.shape->shape()->calculateLocalInertia(record.mass, inertia);
            body.setMassProps(record.mass, inertia);
            // The forced form is needed because the plain setter doesn't leave
            // DISABLE_DEACTIVATION, which a formerly kinematic body still carries.
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            break;
        }
    }
    // Comes after setMassProps, which itself marks a body of mass 0 as static: without this
    // overwrite a kinematic body would carry that flag too. The starting value came from the
    // body's own flags, so the trigger flag survives.
    body.setCollisionFlags(flags);
    // setMassProps changes only the inertia in body axes; this derives the world-space one from it
    // and the current rotation.
    body.updateInertiaTensor();
    if (record.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        // Zero gravity alone wouldn't last: without this flag Bullet writes the world's gravity
        // into a dynamic body again when it is added or when the world's gravity changes.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

// Moves the body at once, without sweeping it through what lies between. For an enabled kinematic
// body the jump is also noted, so that the next step can look for triggers it passed over.
void PhysicsWorld::setTransform(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRecord* record = find(id, "setTransform");
    if (!record) return;
    const float length = glm::length(rotation);
    if (!finite(position) || !finite(rotation) || length < 1e-6f) {
        logError(bodyContext("setTransform", record->userId), ": position or rotation is not usable; body not moved");
        return;
    }
    btRigidBody& body = *record->body;
    const btTransform target(toBt(rotation / length), toBt(position));
    const bool kinematic = record->kind == BodyKind::Kinematic && record->enabled;
    const btTransform& offset = record->shape->convexOffset();
    // Only the first move since the last step opens an entry and fixes its start; later ones just
    // replace the end. Moves from A to B and from B to C thus become one sweep from A to C.
    if (kinematic && record->sweepRound != sweepRound_) {
        record->sweepRound = sweepRound_;
        record->sweepSlot = static_cast<std::uint32_t>(teleported_.size());
        record->sweepFrom = body.getWorldTransform();
        // A reach of -1 marks a shape without a convex form: the short-move test in the sweep then
        // doesn't apply, and the fuller checks there decide.
        const btScalar reach = record->shape->convex() ? record->shape->innerRadius() : btScalar(-1);
        teleported_.push_back({id, (record->sweepFrom * offset).getOrigin(), btVector3(), reach});
    }
    // Measured at the convex centre rather than the body origin, so a rotation that swings an
    // offset shape counts as movement.
    if (kinematic) teleported_[record->sweepSlot].to = (target * offset).getOrigin();
    body.setWorldTransform(target);
    // A kinematic body keeps its last stepped transform there: Bullet derives its velocity from it.
    if (record->kind != BodyKind::Kinematic) body.setInterpolationWorldTransform(target);
    if (record->kind == BodyKind::Dynamic) body.activate(true);
    // A disabled body has no proxy whose bounds could be updated; it gets fresh ones when it is
    // added again.
    if (!record->enabled) return;
    // The first call wakes bodies around the old bounds, such as a crate resting on this one; the
    // second, after the update, wakes those at the new place. Dynamic bodies were activated above
    // and kinematic ones stay active, so neither needs this.
    if (record->kind == BodyKind::Static) wakeNeighbours(body);
    world_->updateSingleAabb(&body);
    if (record->kind == BodyKind::Static) wakeNeighbours(body);
}

BodyTransform PhysicsWorld::transform(BodyId id) const {
    const BodyRecord* record = find(id, "transform");
    if (!record) return {};
    const btTransform& t = record->body->getWorldTransform();
    return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

// Returns false and keeps the old shape if the id is unknown, the shape can't be built, or a mesh
// is meant for a dynamic body. The new shape is built before the body leaves the world, so a
// failure changes nothing.
bool PhysicsWorld::setShape(BodyId id, const ShapeDesc& desc) {
    BodyRecord* record = find(id, "setShape");
    if (!record) return false;
    const std::string context = bodyContext("setShape", record->userId);
    if (desc.type == ShapeType::Mesh && record->kind == BodyKind::Dynamic) {
        logError(context, ": mesh shapes cannot be dynamic; shape unchanged");
        return false;
    }
    std::unique_ptr<CollisionShape> shape = CollisionShape::create(desc, context);
    if (!shape) return false;
    // Leaving the world also discards cached pairs, whose algorithms were picked for the old shape
    // type.
    if (record->enabled) removeFromWorld(*record);
    // Saved because applyKind zeroes both velocities; they are put back for dynamic bodies below.
    const btVector3 velocity = record->body->getLinearVelocity();
    const btVector3 spin = record->body->getAngularVelocity();
    // The body is pointed at the new shape before the next line frees the old one.
    record->body->setCollisionShape(shape->shape());
    record->shape = std::move(shape);
    // A teleport waiting for its sweep is judged with the new shape.
    if (record->sweepRound == sweepRound_) teleported_[record->sweepSlot].reach = -1;
    applyKind(*record);
    if (record->kind == BodyKind::Dynamic) {
        record->body->setLinearVelocity(velocity);
        record->body->setAngularVelocity(spin);
    }
    // A threshold above 0 shows that continuous collision was switched on at creation; its
    // distances are then scaled to the new shape.
    if (record->body->getCcdMotionThreshold() > 0.0f && record->shape->innerRadius() > 0.0f) {
        record->body->setCcdMotionThreshold(record->shape->innerRadius());
        record->body->setCcdSweptSphereRadius(0.8f * record->shape->innerRadius());
    }
    if (record->enabled) addToWorld(*record);
    return true;
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRecord* record = find(id, "setKinematic");
    if (!record) return;
    const BodyKind target = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    if (record->kind == target) return;
    if (record->kind == BodyKind::Static) {
        logWarning(bodyContext("setKinematic", record->userId), ": static bodies stay static; call ignored");
        return;
    }
    if (target == BodyKind::Dynamic && record->shape->type() == ShapeType::Mesh) {
        logError(bodyContext("setKinematic", record->userId), ": mesh shapes cannot be dynamic; body stays kinematic");
        return;
    }
    // Catches 0, negative values and NaN, since createBody doesn't check the mass of a body that
    // starts kinematic.
    if (target == BodyKind::Dynamic && !(record->mass > 0.0f)) record->mass = 1.0f;
    if (record->enabled) removeFromWorld(*record);
    record->kind = target;
    // Cancels a jump noted before the switch: the sweep skips entries whose round no longer
    // matches. The next line likewise drops the movement not yet stepped, so no velocity is
    // derived from it.
    record->sweepRound = 0;
    record->body->setInterpolationWorldTransform(record->body->getWorldTransform());
    applyKind(*record);
    if (record->enabled) addToWorld(*record);
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    const BodyRecord* record = find(id, "kind");
    return record ? record->kind : BodyKind::Static;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const BodyRecord* record = find(id, "isTrigger");
    return record && record->trigger;
}

// A disabled body keeps its record and settings but is absent from steps and queries, and its
// joints are detached. Clearing the round drops any jump still waiting to be swept.
void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodyRecord* record = find(id, "setEnabled");
    if (!record || record->enabled == enabled) return;
    record->enabled = enabled;
    record->sweepRound = 0;
    if (enabled) {
        // Whatever it was moved to while out of the world is where it starts again.
        record->body->setInterpolationWorldTransform(record->body->getWorldTransform());
        addToWorld(*record);
    } else {
        removeFromWorld(*record);
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const BodyRecord* record = find(id, "isEnabled");
    return record && record->enabled;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    BodyRecord* record = find(id, "setLayer");
    if (!record) return;
    if (!LayerTable::isValid(layer)) {
        logError(bodyContext("setLayer", record->userId), ": layer ", layer, " is outside 0..31; layer unchanged");
        return;
    }
    if (record->layer == layer) return;
    // The layer is baked into the broadphase group and into layerBodies_, so the body leaves under
    // the old layer and comes back under the new one, which also finds its pairs afresh.
    if (record->enabled) removeFromWorld(*record);
    record->layer = layer;
    if (record->enabled) addToWorld(*record);
}

int PhysicsWorld::layer(BodyId id) const {
    const BodyRecord* record = find(id, "layer");
    return record ? record->layer : 0;
}

std::uint64_t PhysicsWorld::userId(BodyId id) const {
    const BodyRecord* record = find(id, "userId");
    return record ? record->userId : 0;
}

// The choice is stored for static and kinematic bodies too, and applyKind reads it again if the
// body turns dynamic.
void PhysicsWorld::setGravityEnabled(BodyId id, bool enabled) {
    BodyRecord* record = find(id, "setGravityEnabled");
    if (!record || record->useGravity == enabled) return;
    record->useGravity = enabled;
    btRigidBody& body = *record->body;
    if (enabled) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // A sleeper wouldn't be integrated, so one whose gravity was just switched on would hang where
    // it is.
    if (record->kind == BodyKind::Dynamic) body.activate(true);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const BodyRecord* record = find(id, "linearVelocity");
    return record ? toGlm(record->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* record = find(id, "setLinearVelocity");
    // Ignored without a message for other kinds: static bodies don't move, and a kinematic body's
    // velocity follows from its transforms.
    if (!record || record->kind != BodyKind::Dynamic) return;
    if (!finite(velocity)) {
        logError(bodyContext("setLinearVelocity", record->userId), ": velocity is not finite; velocity unchanged");
        return;
    }
    record->body->setLinearVelocity(toBt(velocity));
    record->body->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* record = find(id, "angularVelocity");
    return record ? toGlm(record->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRecord* record = find(id, "setAngularVelocity");
    if (!record || record->kind != BodyKind::Dynamic) return;
    if (!finite(velocity)) {
        logError(bodyContext("setAngularVelocity", record->userId), ": velocity is not finite; velocity unchanged");
        return;
    }
    record->body->setAngularVelocity(toBt(velocity));
    record->body->activate(true);
}

// For a 2 kg body and a value of 10: Force accelerates it by 5 and Acceleration by 10 over the
// next step, while Impulse adds 5 to its velocity at once and VelocityChange adds 10. Forces add
// up until the step consumes them. Body space turns the vector by the rotation at the time of the
// call.
void PhysicsWorld::addForce(BodyId id, glm::vec3 force, ForceMode mode, ForceSpace space) {
    BodyRecord* record = find(id, "addForce");
    if (!record || record->kind != BodyKind::Dynamic) return;
    if (!finite(force)) {
        logError(bodyContext("addForce", record->userId), ": force is not finite; force not applied");
        return;
    }
    btRigidBody& body = *record->body;
    btVector3 f = toBt(force);
    if (space == ForceSpace::Body) f = body.getWorldTransform().getBasis() * f;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        case ForceMode::Acceleration: body.applyCentralForce(f * record->mass); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        // Bullet's apply calls multiply by the linear factor themselves; setting the velocity
        // directly bypasses that, so it is done here to keep locked axes locked.
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor()); break;
    }
    body.activate(true);
}

void PhysicsWorld::addTorque(BodyId id, glm::vec3 torque, ForceMode mode, ForceSpace space) {
    BodyRecord* record = find(id, "addTorque");
    if (!record || record->kind != BodyKind::Dynamic) return;
    if (!finite(torque)) {
        logError(bodyContext("addTorque", record->userId), ": torque is not finite; torque not applied");
        return;
    }
    btRigidBody& body = *record->body;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 t = toBt(torque);
    if (space == ForceSpace::Body) t = basis * t;
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // The transpose takes the wanted acceleration into body axes, where the inertia is a plain
        // diagonal, and basis brings the torque back. An unrotated body with inertia (1, 2, 3) and
        // a value of (0, 5, 0) gets a torque of (0, 10, 0).
        case ForceMode::Acceleration:
            // Torque = I * alpha, with the inertia taken in the body's axes.
            body.applyTorque(basis * (body.getLocalInertia() * (basis.transpose() * t)));
            break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor()); break;
    }
    body.activate(true);
}

// Replaces the stored force as a whole rather than adding to it. It may be set on a body of any
// kind but acts only in steps where the body is dynamic and enabled.
void PhysicsWorld::setContinuousForce(BodyId id, const ContinuousForce& force) {
    BodyRecord* record = find(id, "setContinuousForce");
    if (!record) return;
    if (!finite(force.force) || !finite(force.relativeForce) || !finite(force.torque) || !finite(force.relativeTorque)) {
        logError(bodyContext("setContinuousForce", record->userId), ": force is not finite; continuous force unchanged");
        return;
    }
    record->continuousForce = force;
    record->hasContinuousForce = true;
}

void PhysicsWorld::clearContinuousForce(BodyId id) {
    BodyRecord* record = find(id, "clearContinuousForce");
    if (!record) return;
    record->continuousForce = {};
    record->hasContinuousForce = false;
}

// Bullet clears accumulated forces after a step, so this runs before each one. The relative parts
// use the current rotation and so turn with the body, and the activation keeps it from falling
// asleep while a force is set.
void PhysicsWorld::applyContinuousForce(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const ContinuousForce& f = record.continuousForce;
    body.applyCentralForce(toBt(f.force) + basis * toBt(f.relativeForce));
    body.applyTorque(toBt(f.torque) + basis * toBt(f.relativeTorque));
    body.activate(true);
}

void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f) {
        logWarning("PhysicsWorld::step: dt must be positive and finite, got ", dt, "; step skipped");
        return;
    }
    contacts_.beginStep();
    // Bullet's list holds only non-static bodies now in the world, so static and disabled ones are
    // passed over.
    btAlignedObjectArray<btRigidBody*>& moving = world_->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* body = moving[i];
        BodyRecord* record = BodyRecord::of(body);
        if (record->kind == BodyKind::Kinematic) {
            // Must be read before stepSimulation, which moves the interpolation transform up to
            // the current one. A body moved by 0.1 since the last step with a dt of 0.02 gets a
            // velocity of 5.
            const btVector3 moved = body->getWorldTransform().getOrigin() - body->getInterpolationWorldTransform().getOrigin();
            record->stepStartVelocity = toGlm(moved / dt);
        } else {
            // Taken before the solver changes it, so it is the velocity the body brings into a
            // collision rather than the one it leaves with.
            record->stepStartVelocity = toGlm(body->getLinearVelocity());
            if (record->hasContinuousForce) applyContinuousForce(*record);
        }
    }
    // With 0 substeps Bullet advances by exactly dt in one go, without its own time accumulator or
    // interpolation; the caller therefore has to supply a fixed dt.
    world_->stepSimulation(dt, 0);
    sweepTeleportedBodies();
    reportMoverTouches();
    contacts_.finishStep(*dispatcher_);
}

// Only the pointer is kept, so a mover must be removed before it is destroyed, or the next step
// would read freed memory.
void PhysicsWorld::addMover(CharacterMover& mover) { movers_.push_back(&mover); }

// The last entry fills the gap, so removal doesn't keep the order of the movers. A mover that
// isn't listed is ignored.
void PhysicsWorld::removeMover(CharacterMover& mover) {
    const auto it = std::find(movers_.begin(), movers_.end(), &mover);
    if (it == movers_.end()) return;
    *it = movers_.back();
    movers_.pop_back();
}

// Bodies destroyed, disabled or moved to a layer the mover no longer meets since the move are
// not touched any more.
void PhysicsWorld::reportMoverTouches() {
    for (CharacterMover* mover : movers_) {
        // Set before the checks, so it also holds for a mover whose body is gone or disabled and
        // whose touches are dropped.
        mover->touchesReported_ = true;
        const BodyRecord* self = bodies_.find(mover->body_);
        if (!self || !self->enabled) continue;
        for (const CharacterMover::Touch& touch : mover->touches_) {
            const BodyRecord* other = bodies_.find(touch.other);
            if (!other || !other->enabled || other->trigger || !layers_.collide(self->layer, other->layer)) continue;
            // A null velocity tells the contact code that the mover had no known one for this
            // touch.
            contacts_.addMoverTouch(*self, *other, touch.contact, touch.velocityKnown ? &touch.velocity : nullptr);
        }
    }
}

// Finds triggers that a kinematic body jumped over between two steps. It runs after
// stepSimulation, when the discrete contacts at the final place are already known.
void PhysicsWorld::sweepTeleportedBodies() {
    const TriggerSweep sweep{*world_, layerBodies_, *pairFilter_, contacts_};
    for (std::size_t i = 0; i < teleported_.size(); ++i) {
        // With a reach of 0.5, a move of 0.3 ends here before the body is even looked up, while
        // one of 2 goes on.
        const Teleport& teleport = teleported_[i];
        // Shorter moves leave no gap between the two places, so the discrete contacts see everything.
        if (teleport.reach >= 0 && (teleport.to - teleport.from).length() <= teleport.reach) continue;
        const BodyRecord* record = bodies_.find(teleport.id);
        // Drops entries of destroyed bodies and of those disabled or switched in kind since.
        // Comparing the slot matters when such a body was moved again afterwards: only its newest
        // entry counts.
        if (!record || record->sweepRound != sweepRound_ || record->sweepSlot != i) continue;
        const btConvexShape* convex = record->shape->convex();
        if (!record->enabled || record->kind != BodyKind::Kinematic || !convex) continue;
        // Start and end are worked out again from the record, because setShape may have changed
        // the offset and inner radius since the entry was made. The length test is then repeated
        // with those values.
        const btTransform from = record->sweepFrom * record->shape->convexOffset();
        const btTransform to = record->body->getWorldTransform() * record->shape->convexOffset();
        if ((to.getOrigin() - from.getOrigin()).length() <= record->shape->innerRadius()) continue;
        sweep.run(*record, *convex, from, to);
    }
    // Raising the round makes the slots held in all records stale at once, so none of them has to
    // be visited.
    teleported_.clear();
    ++sweepRound_;
}

// Finds a hit along the ray, or nothing for unusable input. The direction may have any length: it
// is scaled to 1, so maxDistance and the reported distance are in world units. From the origin
// along (0, 0, 2), a hit at distance 5 lies at (0, 0, 5).
std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t mask, BodyId ignore, TriggerQuery triggers) const {
    const float length = glm::length(direction);
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || length < 1e-6f) {
        logWarning("PhysicsWorld::raycast: origin, direction or distance is not usable; no hit reported");
        return std::nullopt;
    }
    if (maxDistance <= 0.0f) return std::nullopt;
    // Also turns an infinite distance into a finite end point, which the tree walk below needs.
    const float distance = std::min(maxDistance, kMaxRayDistance);
    const glm::vec3 unit = direction / length;
    QueryFilter filter{mask, triggers, nullptr};
    // An id that names no body leaves the filter without an exclusion and logs nothing.
    if (const BodyRecord* ignored = bodies_.find(ignore)) filter.ignore = ignored->body.get();
    RayQuery query(toBt(origin), toBt(unit), distance, filter);
    // With few bodies under the mask, testing each one's bounds replaces the walk through the
    // tree. Both routes feed the same query object, so its filter and hit apply either way.
    if (layerBodies_.count(mask) <= LayerBodies::kScanLimit) {
        layerBodies_.forEach(mask, [&query](const btBroadphaseProxy& proxy) {
            if (query.crossesBounds(proxy)) query.process(&proxy);
        });
    } else {
        broadphase_->rayTest(toBt(origin), toBt(origin + unit * distance), query);
    }
    if (!query.hit()) return std::nullopt;
    RayHit hit;
    hit.body = query.hit()->id;
    hit.userId = query.hit()->userId;
    hit.distance = query.distance();
    hit.point = origin + unit * query.distance();
    hit.normal = toGlm(query.normal());
    return hit;
}

// Fills out with the bodies found and returns their number. It resizes and moves the shared query
// sphere, so two calls must not run at the same time.
int PhysicsWorld::overlapSphere(glm::vec3 centre, float radius, std::uint32_t mask, std::span<BodyId> out,
                                TriggerQuery triggers) {
    if (!finite(centre) || !std::isfinite(radius) || radius < 0.0f) {
        logWarning("PhysicsWorld::overlapSphere: centre or radius is not usable; nothing found");
        return 0;
    }
    if (out.empty()) return 0;
    // Meshes are tested against this sphere by Bullet; the other shapes in closed form.
    querySphere_->setUnscaledRadius(std::max(radius, 1e-4f));
    queryObject_->getWorldTransform().setIdentity();
    queryObject_->getWorldTransform().setOrigin(toBt(centre));
    // Gets the radius as given, while the Bullet sphere above is at least 0.0001, so a radius of 0
    // still leaves it with a valid shape.
    SphereOverlapQuery query(*world_, *queryObject_, radius, QueryFilter{mask, triggers, nullptr}, out);
    // Box around the sphere for the coarse test: centre (0, 1, 0) and radius 2 give (-2, -1, -2)
    // to (2, 3, 2). Its corners reach outside the sphere, so the query still tests each
    // candidate's shape.
    const btVector3 reach(radius, radius, radius);
    const btVector3 low = toBt(centre) - reach;
    const btVector3 high = toBt(centre) + reach;
    if (layerBodies_.count(mask) <= LayerBodies::kScanLimit) {
        layerBodies_.forEach(mask, [&](const btBroadphaseProxy& proxy) {
            if (TestAabbAgainstAabb2(low, high, proxy.m_aabbMin, proxy.m_aabbMax)) query.process(&proxy);
        });
    } else {
        broadphase_->aabbTest(low, high, query);
    }
    return query.count();
}

}  // namespace platform
