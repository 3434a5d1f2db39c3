/*
 * Grows a skeleton one joint at a time, checking the parent and recording the humanoid bone its
 * name stands for, and finds joints by name.
 */
#include "platform/anim/Skeleton.h"

namespace platform {

int Skeleton::addJoint(std::string name, int parent, const JointTransform& rest, std::string* error) {
    const int index = int(joints_.size());
    if (parent < -1 || parent >= index) {
        if (error) {
            *error = "joint '" + name + "': parent " + std::to_string(parent) + " is not one of the " + std::to_string(index) +
                     " earlier joints; the joint is not added";
        }
        return -1;
    }
    // The name is read here before the next line moves it away, and `index` is the place the joint
    // is about to take.
    if (const auto bone = humanBoneFromJointName(name); bone && human_[std::size_t(*bone)] < 0) human_[std::size_t(*bone)] = index;
    joints_.push_back({std::move(name), parent, rest});
    return index;
}

int Skeleton::findJoint(std::string_view name) const {
    for (std::size_t i = 0; i < joints_.size(); ++i) {
        if (joints_[i].name == name) return int(i);
    }
    return -1;
}

}  // namespace platform
