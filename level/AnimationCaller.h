#pragma once
// Switches the object's animator to one state, Delay seconds after start.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace gloam {

class AnimationCaller : public platform::Component {
public:
    std::string StateName;
    float Delay = 0.f;

    // Called by name after a delay.
    void AnimCall();

    void start() override;

private:
    platform::Ref<platform::Animator> animator_;
};

}  // namespace gloam
