#pragma once
// Translation, rotation and scale of one joint relative to its parent.

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

struct JointTransform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 matrix() const;
    // The transform a matrix without shear stands for; an axis scaled to nothing leaves the
    // rotation unturned rather than undefined.
    static JointTransform fromMatrix(const glm::mat4& m);
    // This transform applied after `child`: the child's transform seen from this one's parent.
    JointTransform operator*(const JointTransform& child) const;
    glm::vec3 apply(const glm::vec3& point) const { return translation + rotation * (scale * point); }
};

// Rotation along the shorter arc, so blending never swings the long way round.
glm::quat shortestSlerp(const glm::quat& a, const glm::quat& b, float t);
// Ends closer than this cosine (about 8 degrees of turn apart, as the keys of a clip baked at 30
// frames a second are) are mixed linearly and normalised: within 2e-5 radians of the arc.
inline constexpr float kNearCosine = 0.9975f;
// shortestSlerp, faster for near ends: for keys and blends, many of them in every frame.
inline glm::quat nearSlerp(const glm::quat& a, const glm::quat& b, float t) {
    float cosine = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    const float sign = cosine < 0.0f ? -1.0f : 1.0f;
    if (cosine * sign < kNearCosine) return shortestSlerp(a, b, t);
    const float s = 1.0f - t, u = t * sign;
    const float w = s * a.w + u * b.w, x = s * a.x + u * b.x, y = s * a.y + u * b.y, z = s * a.z + u * b.z;
    const float inverseLength = 1.0f / std::sqrt(w * w + x * x + y * y + z * z);
    return {w * inverseLength, x * inverseLength, y * inverseLength, z * inverseLength};
}
JointTransform blend(const JointTransform& a, const JointTransform& b, float t);

}  // namespace platform
