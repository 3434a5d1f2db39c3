/*
 * Matches joint names to skeleton indices once, in the constructor, so that the later calls only
 * index arrays. palette() and partMatrix() turn a pose into matrices through those tables, while
 * posedBounds() reads the pose directly. All three first check that the pose has as many joints as
 * the skeleton bound here, and fall back to rest placement, or to false, when it does not.
 */
#include "platform/render/SkinBinding.h"

#include <algorithm>

namespace platform {

SkinBinding::SkinBinding(const ModelDrawable& drawable, const Skeleton& skeleton)
    : skeletonSize_(skeleton.jointCount()) {
    const ModelAsset& asset = drawable.asset();
    const ModelData& data = asset.data;
    const auto lookUp = [&](const std::string& name) {
        const int j = skeleton.findJoint(name);
        if (j < 0 && std::find(missing_.begin(), missing_.end(), name) == missing_.end()) missing_.push_back(name);
        return j;
    };
    for (const ModelSkin& skin : data.skins) {
        // Each skin starts where the previous one ended: skins of 20 and 15 joints get offsets 0
        // and 20 and a palette of 35. palette() walks the skins in this same order, so its running
        // index matches these offsets.
        skinOffset_.push_back(paletteSize_);
        for (int node : skin.joints) skinJoints_.push_back(lookUp(data.nodes[std::size_t(node)].name));
        paletteSize_ += skin.joints.size();
    }
    modelJoints_.resize(asset.skeleton.jointCount(), -1);
    // Only joints that carry a rigid part are looked up here; the others keep -1.
    for (const ModelDrawPart& part : drawable.parts())
        if (part.joint >= 0 && modelJoints_[std::size_t(part.joint)] < 0)
            modelJoints_[std::size_t(part.joint)] = lookUp(asset.skeleton.joint(std::size_t(part.joint)).name);
}

void SkinBinding::palette(const ModelDrawable& drawable, const Pose* pose, glm::mat4* out) const {
    const bool posed = fits(pose);
    std::size_t i = 0;
    for (const ModelSkin& skin : drawable.asset().data.skins)
        for (std::size_t k = 0; k < skin.joints.size(); ++k, ++i) {
            const int j = i < skinJoints_.size() ? skinJoints_[i] : -1;
            out[i] = posed && j >= 0 ? pose->model(std::size_t(j)) * skin.inverseBindMatrices[k] : glm::mat4(1.f);
        }
}

glm::mat4 SkinBinding::partMatrix(const ModelDrawPart& part, const Pose* pose) const {
    // The check against modelJoints_ also covers a default-built binding, whose table is empty.
    if (part.joint < 0 || !fits(pose) || std::size_t(part.joint) >= modelJoints_.size()) return part.rest;
    const int j = modelJoints_[std::size_t(part.joint)];
    return j >= 0 ? pose->model(std::size_t(j)) * part.fromJoint : part.rest;
}

bool SkinBinding::posedBounds(const Pose* pose, float margin, glm::vec3& lo, glm::vec3& hi) const {
    if (!fits(pose) || skeletonSize_ == 0) return false;
    // The corners start inverted so that the first joint sets both.
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (std::size_t j = 0; j < skeletonSize_; ++j) {
        const glm::vec3 p(pose->model(j)[3]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo -= glm::vec3(margin);
    hi += glm::vec3(margin);
    return true;
}

}  // namespace platform
