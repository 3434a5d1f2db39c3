#include "platform/anim/JointTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 JointTransform::matrix() const {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(translation, 1.0f);
    return m;
}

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
