#pragma once
// Joints of a character in parent-first order, with their rest poses and the humanoid bones
// their names map to.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/HumanBone.h"
#include "platform/anim/JointTransform.h"

namespace platform {

class Skeleton {
public:
    struct Joint {
        std::string name;
        int parent = -1;
        JointTransform rest;
    };

    // The index of the new joint, or -1 with `error` set when the parent is not an earlier joint.
    int addJoint(std::string name, int parent, const JointTransform& rest, std::string* error = nullptr);

    std::size_t jointCount() const { return joints_.size(); }
    const Joint& joint(std::size_t index) const { return joints_[index]; }
    int parent(std::size_t index) const { return joints_[index].parent; }
    int findJoint(std::string_view name) const;
    // The joint the humanoid bone maps to by name, -1 when none does; the first joint wins.
    int humanJoint(HumanBone bone) const { return human_[std::size_t(bone)]; }

private:
    std::vector<Joint> joints_;
    std::array<int, kHumanBoneCount> human_ = [] {
        std::array<int, kHumanBoneCount> a{};
        a.fill(-1);
        return a;
    }();
};

}  // namespace platform
