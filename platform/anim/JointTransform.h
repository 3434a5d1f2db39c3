#pragma once
// Translation, rotation and scale of one joint relative to its parent.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct JointTransform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 matrix() const;
    // This transform applied after `child`: the child's transform seen from this one's parent.
    JointTransform operator*(const JointTransform& child) const;
    glm::vec3 apply(const glm::vec3& point) const { return translation + rotation * (scale * point); }
};

// Rotation along the shorter arc, so blending never swings the long way round.
glm::quat shortestSlerp(const glm::quat& a, glm::quat b, float t);
JointTransform blend(const JointTransform& a, const JointTransform& b, float t);

}  // namespace platform
