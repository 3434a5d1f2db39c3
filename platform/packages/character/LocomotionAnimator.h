#pragma once
// Tells an animator how its character moves: every frame, before the animation step, the
// object's speed over the ground goes into a float parameter (a locomotion blend tree picks
// idle, walk or run by it) and, when the object has a PlayerCharacter, its crouch into a bool.
// The speed is the ground distance the object covered in the frame, so it is right whatever
// moves it: a character controller, an agent or a script.

#include <string>

#include <glm/vec3.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class LocomotionAnimator : public Component {
public:
    Ref<Animator> animator;
    std::string speedParameter = "Speed";
    std::string crouchParameter = "Crouch";  // empty: not told

    void start() override;
    void update() override;

private:
    glm::vec3 last_{0.f};
};

}  // namespace platform
