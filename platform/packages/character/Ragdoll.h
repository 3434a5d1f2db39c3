#pragma once
// A character's ragdoll: its bone bodies follow the animation (kinematic) while it lives and
// are handed to the simulation when it dies or is knocked down. A blow pushes the bone nearest
// to where it lands.

#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Ragdoll : public Component {
public:
    std::vector<Ref<Rigidbody>> bones;
    Ref<Animator> animator;  // stopped while the bones are simulated; none is fine
    bool isAlive = true;

    bool ragdollEnabled() const { return ragdollEnabled_; }
    // Hands the bones to the simulation (and stops the animator).
    void EnableRagdoll();
    // Makes the bones kinematic again for the animation to drive.
    void DisableRagdoll();
    // Death: not alive any more, and limp.
    void Die();
    // Pushes the bone nearest `point` with the impulse `force` applied at that point; a bone the
    // animation still drives does not move. Returns that bone (null without bones).
    Rigidbody* ApplyDamage(const glm::vec3& force, const glm::vec3& point);

    void start() override;

private:
    void setSimulated(bool simulated);

    bool ragdollEnabled_ = false;
};

}  // namespace platform
