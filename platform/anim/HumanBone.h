#pragma once
// The humanoid bones a controller may map to child objects of the character it animates.

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

enum class HumanBone {
    Hips, Spine, Chest, UpperChest, Neck, Head, Jaw, LeftEye, RightEye,
    LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
    RightShoulder, RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot, LeftToes,
    RightUpperLeg, RightLowerLeg, RightFoot, RightToes,
};

inline constexpr std::size_t kHumanBoneCount = std::size_t(HumanBone::RightToes) + 1;

std::string_view humanBoneName(HumanBone bone);
std::optional<HumanBone> humanBoneFromName(std::string_view name);
// The bone a model's joint name stands for, whatever the rig's naming: "LeftUpperArm",
// "upperarm.L", "mixamorig:LeftArm", "thigh_l" and the like, in any case.
std::optional<HumanBone> humanBoneFromJointName(std::string_view name);

}  // namespace platform
