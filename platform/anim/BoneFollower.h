#pragma once
// Keeps its object on a bone of an animated character, after the animators have posed it: a
// weapon in a hand, a cleaver, a flashlight. The offset is in the bone's own space.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Animator;

class BoneFollower : public Component {
public:
    Ref<Animator> animator;
    std::string bone;  // a humanoid bone name or a joint name of the animator's model
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};

    void lateUpdate() override;

private:
    // The joint to follow; -1 (reported once) when the bone names none.
    int resolve(const Animator& a);

    const Animator* resolvedFor_ = nullptr;
    int joint_ = -1;
    bool reported_ = false;
};

}  // namespace platform
