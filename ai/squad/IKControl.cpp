/*
 * Writes hand goals and their weights into the animator's IK state on each IK pass. start supplies
 * the animator when the scene left it empty, and without one a pass returns at once. IkOn and
 * IkOff only change a flag, so their effect shows at the next pass.
 */
#include "ai/squad/IKControl.h"

#include "platform/anim/HumanBone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(IKControl, platform::Component) {
    t.field("animator", &IKControl::animator);
    t.field("ikActive", &IKControl::ikActive);
    t.field("rightHandObj", &IKControl::rightHandObj);
    t.field("LeftHandObj", &IKControl::LeftHandObj);
    t.field("lookObj", &IKControl::lookObj);
    t.field("bspine", &IKControl::bspine);

    t.method("IkOn", &IKControl::IkOn);
    t.method("IkOff", &IKControl::IkOff);
}

void IKControl::start() {
    // An animator set in the scene takes precedence; the one on this object is only the fallback.
    if (!animator) animator = gameObject()->getComponent<Animator>();
    if (!animator) {
        logError("IKControl on '", gameObject()->name(), "': no Animator on the object; the hands are not placed");
        return;
    }
    bspine = animator->boneTransform(HumanBone::Spine);
}

// The layer number is ignored, so a pass for any layer writes the same goals.
void IKControl::onAnimatorIK(int) {
    Animator* anim = animator.get();
    if (!anim) return;
    logLine(LogLevel::Debug, "Inside Animator");
    AnimatorIK& ik = anim->ik();
    // Weights set by an earlier active pass are cleared here, so both hands return to the animated
    // pose once ikActive goes false.
    if (!ikActive) {
        for (IKGoal hand : {IKGoal::RightHand, IKGoal::LeftHand}) {
            ik.setGoalPositionWeight(hand, 0.f);
            ik.setGoalRotationWeight(hand, 0.f);
        }
        return;
    }
    // The goal is read from the object's transform on each pass, so the hand follows an object
    // that moves.
    if (Transform* right = rightHandObj.get()) {
        ik.setGoalPositionWeight(IKGoal::RightHand, 1.f);
        ik.setGoalRotationWeight(IKGoal::RightHand, 1.f);
        ik.setGoalPosition(IKGoal::RightHand, right->position());
        ik.setGoalRotation(IKGoal::RightHand, right->rotation());
    }
    // The left hand's turn is handed over too, but without weight: only its place counts.
    if (Transform* left = LeftHandObj.get()) {
        ik.setGoalPositionWeight(IKGoal::LeftHand, 1.f);
        ik.setGoalRotationWeight(IKGoal::LeftHand, 0.f);
        ik.setGoalPosition(IKGoal::LeftHand, left->position());
        ik.setGoalRotation(IKGoal::LeftHand, left->rotation());
    }
}

}  // namespace gloam
