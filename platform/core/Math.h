#pragma once
// Vector helpers shared by engine and game. The world is y-up with +z forward and +x right;
// an angle about +y turns +z toward +x (clockwise seen from above). Angles are in degrees at
// every API that takes Euler angles; Euler angles apply z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

glm::quat eulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360).
glm::vec3 quatToEuler(const glm::quat& q);
// Rotation whose forward (+z) points along `forward` with its up as close to `up` as possible.
// A zero forward gives the identity.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float angleBetween(const glm::quat& a, const glm::quat& b);
// Unsigned angle between two directions, in degrees; 0 when either is zero.
float angleBetween(const glm::vec3& a, const glm::vec3& b);
float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
float moveTowards(float current, float target, float maxDelta);
float clamp01(float v);
float lerpUnclamped(float a, float b, float t);
float horizontalDistance(const glm::vec3& a, const glm::vec3& b);

}  // namespace platform
