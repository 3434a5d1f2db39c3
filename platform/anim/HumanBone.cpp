#include "platform/anim/HumanBone.h"

#include <array>

namespace platform {
namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips", "Spine", "Chest", "UpperChest", "Neck", "Head", "Jaw", "LeftEye", "RightEye",
    "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes",
};

}  // namespace

std::string_view humanBoneName(HumanBone bone) {
    const auto i = std::size_t(bone);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<HumanBone> humanBoneFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return HumanBone(i);
    }
    return std::nullopt;
}

}  // namespace platform
