#pragma once
// A walking character's collider: a capsule that code moves with move(), sliding along walls,
// climbing steps and slopes and keeping to the ground. Triggers and rays see it like any collider.

#include <memory>

#include <glm/glm.hpp>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"

namespace platform {

class CharacterController : public Collider {
public:
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.f;
    float skinWidth = 0.08f;

    // Moves by `motion` (this frame's displacement, gravity included) as far as the world allows.
    CollisionFlags move(const glm::vec3& motion);
    bool isGrounded() const { return mover_ && mover_->isGrounded(); }
    CollisionFlags collisionFlags() const { return mover_ ? mover_->collisionFlags() : CollisionFlags::None; }
    // Velocity of the last move.
    glm::vec3 velocity() const { return velocity_; }
    // Resizes the capsule (crouching); false when the shape cannot be made. It does not look
    // for room: a caller growing it (standing up) checks the headroom first.
    bool setCapsule(float newRadius, float newHeight, const glm::vec3& newCenter);

protected:
    ShapeDesc shape() const override;
    void createBody(PhysicsService& physics) override;
    void destroyBody(PhysicsService& physics) override;
    void setBodyEnabled(PhysicsService& physics, bool enabled) override;

private:
    std::unique_ptr<CharacterMover> mover_;
    glm::vec3 velocity_{0.f};
};

}  // namespace platform
