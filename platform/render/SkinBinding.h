#pragma once
// A model's skins tied to the skeleton that poses them, joint by joint through the joints'
// names, so that models of one rig (the variants of a character) share one animator. A joint the
// skeleton lacks keeps its bind pose.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Pose.h"
#include "platform/anim/Skeleton.h"
#include "platform/render/ModelDrawable.h"

namespace platform {

class SkinBinding {
public:
    SkinBinding() = default;
    SkinBinding(const ModelDrawable& drawable, const Skeleton& skeleton);

    // Names of the model's joints that the skeleton does not have, each once.
    const std::vector<std::string>& missing() const { return missing_; }
    // Matrices the skins need, skin after skin: one per joint.
    std::size_t paletteSize() const { return paletteSize_; }
    std::size_t skinOffset(int skin) const { return skinOffset_[std::size_t(skin)]; }

    // pose.model(joint) times the joint's inverse bind matrix, or the identity where the joint is
    // unmapped or the pose does not fit the skeleton; written from `out`.
    void palette(const ModelDrawable& drawable, const Pose* pose, glm::mat4* out) const;
    // Model-space matrix of a rigid part, riding on its joint as posed.
    glm::mat4 partMatrix(const ModelDrawPart& part, const Pose* pose) const;
    // Joint origins as posed, widened by `margin`; false when nothing is posed.
    bool posedBounds(const Pose* pose, float margin, glm::vec3& lo, glm::vec3& hi) const;

private:
    bool fits(const Pose* pose) const { return pose && pose->size() == skeletonSize_; }

    std::size_t skeletonSize_ = 0;
    std::vector<int> skinJoints_;        // per palette entry: the skeleton's joint, or -1
    std::vector<int> modelJoints_;       // per joint of the model's skeleton: the pose's joint, or -1
    std::vector<std::size_t> skinOffset_;
    std::size_t paletteSize_ = 0;
    std::vector<std::string> missing_;
};

}  // namespace platform
