/*
 * Passes forces, velocities and switches on to the physics body of the Collider on the same
 * object. No body id is kept here: each call asks for the physics service and the collider's
 * current body again, so a rebuild that replaces the body leaves nothing stale. Without a service
 * or a valid body, forces and velocity changes are dropped and velocities read as zero.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Registration.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

// These entries bind names to plain fields, so writing a field does not by itself reach a body
// that already exists; setKinematic and setUseGravity do both.
GLOAM_COMPONENT(Rigidbody, Component) {
    t.field("mass", &Rigidbody::mass);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("continuousCollision", &Rigidbody::continuousCollision);
    t.method("SetKinematic", &Rigidbody::SetKinematic);
}

Collider* Rigidbody::collider() const { return gameObject()->getComponent<Collider>(); }

BodyId Rigidbody::body() const {
    const Collider* c = collider();
    // Without a collider this is a default id, which callers screen out with valid().
    return c ? c->body() : BodyId{};
}

// The collider's body is made with or without this rigid body, so both switches remake it.
void Rigidbody::onEnable() {
    appliedKinematic_ = isKinematic;
    if (Collider* c = collider()) c->rebuild();
}

void Rigidbody::onDisable() {
    if (Collider* c = collider()) c->rebuild();
}

namespace {
PhysicsWorld* bodiesOf(const Component& c) {
    PhysicsService* s = c.world().findService<PhysicsService>();
    // Null when the world has no physics service; each caller tests for it.
    return s ? &s->bodies() : nullptr;
}
}  // namespace

void Rigidbody::setKinematic(bool kinematic) {
    // The field is set before the body is looked up, so the choice is kept even when there is no
    // body yet.
    isKinematic = kinematic;
    appliedKinematic_ = kinematic;
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->setKinematic(body(), kinematic);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity = use;
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->setGravityEnabled(body(), use);
}

glm::vec3 Rigidbody::velocity() const {
    PhysicsWorld* w = bodiesOf(*this);
    return w && body().valid() ? w->linearVelocity(body()) : glm::vec3(0.f);
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->setLinearVelocity(body(), v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = bodiesOf(*this);
    return w && body().valid() ? w->angularVelocity(body()) : glm::vec3(0.f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->setAngularVelocity(body(), v);
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->addForce(body(), f, mode, ForceSpace::World);
}

// The force turns with the body: after a quarter turn about y, (0, 0, 1) pushes along world x,
// whereas addForce would still push along z.
void Rigidbody::addRelativeForce(const glm::vec3& f, ForceMode mode) {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->addForce(body(), f, mode, ForceSpace::Body);
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->addTorque(body(), t, mode, ForceSpace::World);
}

// The component keeps no copy of the force, so a call made while there is no body is lost, not
// applied later.
void Rigidbody::setContinuousForce(const ContinuousForce& f) {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->setContinuousForce(body(), f);
}

void Rigidbody::clearContinuousForce() {
    if (PhysicsWorld* w = bodiesOf(*this); w && body().valid()) w->clearContinuousForce(body());
}

}  // namespace platform
