#pragma once
// Turns a character's upper body, head and eyes toward the player in every IK pass.

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace gloam {

class HeadLookAtPlayer : public platform::Component {
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Transform> player;

    void onAnimatorIK(int layer) override;
};

}  // namespace gloam
