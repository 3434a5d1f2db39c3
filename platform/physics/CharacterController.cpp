/*
 * Ties a collider component to a CharacterMover, which owns the physics body and does the
 * sweeping. createBody() copies the component's fields into the mover, and setCapsule() passes a
 * new size on later. Each move() first brings the mover to the transform, then moves it and writes
 * the resulting position back.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/Registration.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(CharacterController, Collider) {
    t.field("radius", &CharacterController::radius);
    t.field("height", &CharacterController::height);
    t.field("stepOffset", &CharacterController::stepOffset);
    t.field("slopeLimit", &CharacterController::slopeLimit);
    t.field("skinWidth", &CharacterController::skinWidth);
}

ShapeDesc CharacterController::shape() const { return ShapeDesc::capsule(radius, height, center); }

void CharacterController::createBody(PhysicsService& physics) {
    CharacterMoverDesc d;
    d.radius = radius;
    d.height = height;
    d.centre = center;
    d.stepOffset = stepOffset;
    d.slopeLimit = slopeLimit;
    d.skinWidth = skinWidth;
    d.layer = gameObject()->layer();
    d.userId = handle().key();
    mover_ = std::make_unique<CharacterMover>(physics.bodies(), d, transform()->position());
    body_ = mover_->body();
}

void CharacterController::destroyBody(PhysicsService&) {
    // The mover's destructor destroys the body, so the handle is cleared along with it.
    mover_.reset();
    body_ = {};
}

void CharacterController::setBodyEnabled(PhysicsService&, bool enabled) {
    if (mover_) mover_->setEnabled(enabled);
}

CollisionFlags CharacterController::move(const glm::vec3& motion) {
    if (!mover_ || !isActiveAndEnabled()) return CollisionFlags::None;
    // Follow a transform that code teleported since the last move.
    const glm::vec3 at = transform()->position();
    // setPosition() also clears the mover's flags and touches, so differences up to 1e-4 are
    // ignored rather than treated as a teleport.
    if (glm::length(at - mover_->position()) > 1e-4f) mover_->setPosition(at);
    // Taken after the teleport, so the jump does not count as velocity. A motion of 0.1 stopped
    // after 0.05 with dt 0.02 gives 2.5, not 5.
    const glm::vec3 before = mover_->position();
    const float dt = world().time().deltaTime();
    const CollisionFlags flags = mover_->move(motion, dt);
    const glm::vec3 after = mover_->position();
    transform()->setPosition(after);
    velocity_ = dt > 0 ? (after - before) / dt : glm::vec3(0.f);
    return flags;
}

bool CharacterController::setCapsule(float newRadius, float newHeight, const glm::vec3& newCenter) {
    // The fields change only once the mover has accepted the shape; a refusal leaves the old size
    // in place.
    if (!mover_ || !mover_->setCapsule(newRadius, newHeight, newCenter)) return false;
    radius = newRadius;
    height = newHeight;
    center = newCenter;
    return true;
}

}  // namespace platform
