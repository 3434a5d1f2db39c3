#pragma once
// Inverse kinematics on a posed skeleton: a two-bone chain (upper arm, forearm, hand or thigh,
// shin, foot) reaching for a goal, and a joint turning to look at a point. Both work on the
// pose's local transforms in the skeleton's model space; recompute the model matrices after.

#include <optional>

#include "platform/anim/Pose.h"

namespace platform {

struct TwoBoneGoal {
    int root = -1;
    int mid = -1;
    int end = -1;
    glm::vec3 position{0.0f};
    // The end joint's model-space rotation, when the hand or foot should also turn.
    std::optional<glm::quat> rotation;
    float rotationWeight = 1.0f;  // how far the end turns to `rotation`, on its own weight
    // The mid joint bends toward this point; without one it keeps bending the way it does.
    std::optional<glm::vec3> pole;
    float weight = 1.0f;
};

// A goal out of reach straightens the chain toward it. False when the joints are not a chain of
// the skeleton (mid a descendant of root, end of mid); the pose is then left as it was.
bool solveTwoBoneIK(const Skeleton& skeleton, Pose& pose, const TwoBoneGoal& goal);

struct LookAtGoal {
    int joint = -1;
    glm::vec3 target{0.0f};
    // The joint's own axis that should point at the target.
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float weight = 1.0f;
    // The most the joint turns, in degrees.
    float maxAngle = 90.0f;
};

bool solveLookAt(const Skeleton& skeleton, Pose& pose, const LookAtGoal& goal);

}  // namespace platform
