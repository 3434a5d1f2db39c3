/*
 * Converts between Euler angles in degrees and quaternions, builds facing rotations, and steps or
 * measures angles and positions. The order y * x * z in eulerToQuat is the one quatToEuler undoes,
 * so the two must change together. Inputs to asin and acos are limited because rounding can push
 * them just past 1, where the result is NaN.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {

glm::quat eulerToQuat(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(d.x * kDegToRad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(d.y * kDegToRad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(d.z * kDegToRad, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative such as -1e-9 rounds to 360 when 360 is
// added, and the last test turns that into 0.
float wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    if (a >= 360.f) a -= 360.f;
    return a;
}
}  // namespace

glm::vec3 quatToEuler(const glm::quat& qIn) {
    // R = Ry * Rx * Rz; read the angles back from the matrix columns.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);  // row 1, column 2
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold z into y
        // Near 90 degrees of pitch y and z turn about the same axis; with z taken as 0 the first
        // column is (cos y, 0, -sin y), which gives y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // Here up is zero or parallel to forward, so another axis stands in: world y, or x when
    // forward is itself nearly vertical.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, std::clamp(t, 0.f, 1.f));
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so abs measures the shorter way round.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return 2.f * std::acos(d) * kRadToDeg;
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the cap at 1 stops it passing the target.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRadToDeg;
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float a = angleBetween(from, to);
    // From +z to +x the cross product is +y, so about +y the result is 90 and about -y it is -90.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float horizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace platform
