/*
 * Clears the IK weights at the start of a pass and clamps the weights set during it to 0..1.
 */
#include "platform/anim/AnimatorIK.h"

#include <algorithm>

namespace platform {
namespace {

// NaN fails the comparison and becomes 0; std::min alone would let it through.
float weight01(float w) { return w > 0.0f ? std::min(w, 1.0f) : 0.0f; }

}  // namespace

void AnimatorIK::beginPass() {
    // Assigning a fresh LookAt also restores defaults such as head 1 and clamp 0.5, so the
    // position is saved around it.
    const glm::vec3 lookAtPosition = lookAt_.position;
    lookAt_ = LookAt{};
    lookAt_.position = lookAtPosition;
    for (Goal& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
    }
}

void AnimatorIK::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    lookAt_.weight = weight01(weight);
    lookAt_.body = weight01(body);
    lookAt_.head = weight01(head);
    lookAt_.eyes = weight01(eyes);
    lookAt_.clamp = weight01(clamp);
}

void AnimatorIK::setGoalPositionWeight(IKGoal goal, float weight) { at(goal).positionWeight = weight01(weight); }

void AnimatorIK::setGoalRotationWeight(IKGoal goal, float weight) { at(goal).rotationWeight = weight01(weight); }

}  // namespace platform
