#pragma once
// A small humanoid skeleton (hips, spine, head, one arm, one leg) and pose comparison for the
// skeleton, clip and IK tests.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Pose.h"

namespace platform::pose_test {

inline Skeleton armAndLeg() {
    Skeleton s;
    const int hips = s.addJoint("Hips", -1, {{0, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    const int spine = s.addJoint("Spine", hips, {{0, 0.2f, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    s.addJoint("Head", spine, {{0, 0.4f, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    const int arm = s.addJoint("LeftUpperArm", spine, {{0.2f, 0.3f, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    const int forearm = s.addJoint("LeftLowerArm", arm, {{0.3f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    s.addJoint("LeftHand", forearm, {{0.25f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    const int thigh = s.addJoint("LeftUpperLeg", hips, {{0.1f, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    const int shin = s.addJoint("LeftLowerLeg", thigh, {{0, -0.45f, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    s.addJoint("LeftFoot", shin, {{0, -0.45f, 0}, {1, 0, 0, 0}, {1, 1, 1}});
    return s;
}

inline bool near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-5f) { return glm::length(a - b) <= tolerance; }
// Either sign of a quaternion is the same rotation.
inline bool near(const glm::quat& a, const glm::quat& b, float tolerance = 1e-5f) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= tolerance;
}

inline void expectLocal(const JointTransform& got, const JointTransform& want, const char* where) {
    EXPECT_TRUE(near(got.translation, want.translation)) << where << ": translation";
    EXPECT_TRUE(near(got.rotation, want.rotation)) << where << ": rotation";
    EXPECT_TRUE(near(got.scale, want.scale)) << where << ": scale";
}

}  // namespace platform::pose_test
