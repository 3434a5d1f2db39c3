#pragma once
// Local transforms of every joint of a skeleton and, once computed, their model-space matrices.
// A pose sized for a skeleton is recomputed without allocating.

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/anim/Skeleton.h"

namespace platform {

class Pose {
public:
    Pose() = default;
    explicit Pose(const Skeleton& skeleton) { setRest(skeleton); }

    void setRest(const Skeleton& skeleton);
    std::size_t size() const { return local_.size(); }
    JointTransform& local(std::size_t joint) { return local_[joint]; }
    const JointTransform& local(std::size_t joint) const { return local_[joint]; }

    void computeModel(const Skeleton& skeleton);
    const glm::mat4& model(std::size_t joint) const { return model_[joint]; }
    // Model-space transform of one joint from the local ones, without the matrices.
    JointTransform modelTransform(const Skeleton& skeleton, int joint) const;
    // The model matrix (as of the last computeModel) of the joint the humanoid bone maps to;
    // null when none does.
    const glm::mat4* boneTransform(const Skeleton& skeleton, HumanBone bone) const;

private:
    std::vector<JointTransform> local_;
    std::vector<glm::mat4> model_;
};

}  // namespace platform
