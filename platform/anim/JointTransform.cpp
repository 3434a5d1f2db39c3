/*
 * Converts a joint's translation, rotation and scale to and from a matrix, chains transforms
 * parent over child and mixes two of them by a fraction.
 */
#include "platform/anim/JointTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 JointTransform::matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns is the product rotation times scale, so points are scaled
    // before they are turned, as apply() does.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

JointTransform JointTransform::fromMatrix(const glm::mat4& m) {
    JointTransform t;
    t.translation = glm::vec3(m[3]);
    t.scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
    if (t.scale.x > 0.0f && t.scale.y > 0.0f && t.scale.z > 0.0f) {
        const glm::mat3 turn{glm::vec3(m[0]) / t.scale.x, glm::vec3(m[1]) / t.scale.y, glm::vec3(m[2]) / t.scale.z};
        t.rotation = glm::normalize(glm::quat_cast(turn));
    }
    return t;
}

// Scales multiply axis by axis, so the shear that an unevenly scaled parent gives a turned child
// is not kept.
JointTransform JointTransform::operator*(const JointTransform& child) const {
    return {apply(child.translation), rotation * child.rotation, scale * child.scale};
}

glm::quat shortestSlerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, t));
}

JointTransform blend(const JointTransform& a, const JointTransform& b, float t) {
    return {glm::mix(a.translation, b.translation, t), nearSlerp(a.rotation, b.rotation, t), glm::mix(a.scale, b.scale, t)};
}

}  // namespace platform
