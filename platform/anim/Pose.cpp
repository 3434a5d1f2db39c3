/*
 * Fills a pose from a skeleton's rest transforms and carries local transforms up to model space,
 * as matrices for the whole skeleton or for one joint on request.
 */
#include "platform/anim/Pose.h"

namespace platform {

// The matrices are only sized here; computeModel must run before they match the local transforms.
void Pose::setRest(const Skeleton& skeleton) {
    local_.resize(skeleton.jointCount());
    model_.resize(skeleton.jointCount());
    for (std::size_t i = 0; i < local_.size(); ++i) local_[i] = skeleton.joint(i).rest;
}

void Pose::computeModel(const Skeleton& skeleton) {
    model_.resize(local_.size());
    for (std::size_t i = 0; i < local_.size(); ++i) {
        const int parent = skeleton.parent(i);
        // Parents have lower indices than their children, so the parent's matrix is already up to
        // date in this pass.
        model_[i] = parent < 0 ? local_[i].matrix() : model_[std::size_t(parent)] * local_[i].matrix();
    }
}

JointTransform Pose::modelTransform(const Skeleton& skeleton, int joint) const {
    JointTransform result;
    for (int j = joint; j >= 0; j = skeleton.parent(std::size_t(j))) result = local_[std::size_t(j)] * result;
    return result;
}

const glm::mat4* Pose::boneTransform(const Skeleton& skeleton, HumanBone bone) const {
    const int joint = skeleton.humanJoint(bone);
    if (joint < 0 || std::size_t(joint) >= model_.size()) return nullptr;
    return &model_[std::size_t(joint)];
}

}  // namespace platform
