#pragma once
// Hand placement by inverse kinematics: while ikActive, the right hand reaches rightHandObj
// (position and turn) and the left hand LeftHandObj (position only), in the animator's IK pass.
// Each hand is placed when its own object is set, whatever the other hand has. `lookObj` is
// kept for the scene and moves nothing; the spine bone is looked up at start for the same reason.

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class IKControl : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;
    bool ikActive = false;
    platform::Ref<platform::Transform> rightHandObj;
    platform::Ref<platform::Transform> LeftHandObj;
    platform::Ref<platform::Transform> lookObj;
    platform::Ref<platform::Transform> bspine;

    void IkOn() { ikActive = true; }
    void IkOff() { ikActive = false; }

    void start() override;
    void onAnimatorIK(int layer) override;
};

}  // namespace gloam
