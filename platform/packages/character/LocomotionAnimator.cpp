/*
 * Turns the change in position between two updates into a speed and hands it to the animator.
 * start() finds an animator among the children if none is set and takes the first position, so the
 * first update does not measure a jump from the origin.
 */
#include "platform/packages/character/LocomotionAnimator.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace platform {

GLOAM_COMPONENT(LocomotionAnimator, Component) {
    t.field("animator", &LocomotionAnimator::animator);
    t.field("speedParameter", &LocomotionAnimator::speedParameter);
    t.field("crouchParameter", &LocomotionAnimator::crouchParameter);
}

void LocomotionAnimator::start() {
    if (!animator) animator = gameObject()->getComponentInChildren<Animator>();
    if (!animator) logWarning("LocomotionAnimator on '", gameObject()->name(), "': no animator to tell; it does nothing");
    last_ = transform()->position();
}

void LocomotionAnimator::update() {
    const glm::vec3 now = transform()->position();
    const glm::vec3 moved = now - last_;
    // Stored before the early return, so ground covered during a pause does not show up as a burst
    // of speed afterwards.
    last_ = now;
    Animator* a = animator.get();
    const float dt = world().time().deltaTime();
    if (!a || dt <= kTimeEpsilon) return;  // paused: the pose holds
    // Height is left out, so falling adds no speed; 0.1 covered in 0.02 s gives 5.
    a->setFloat(speedParameter, glm::length(glm::vec3(moved.x, 0.f, moved.z)) / dt);
    if (crouchParameter.empty()) return;
    if (const auto* character = gameObject()->getComponent<PlayerCharacter>())
        a->setBool(crouchParameter, character->isCrouching);
}

}  // namespace platform
