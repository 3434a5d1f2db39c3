/*
 * Builds joint masks and blends two poses joint by joint, each joint at its own weight when a mask
 * is given.
 */
#include "platform/anim/PoseBlend.h"

#include <algorithm>

namespace platform {

BoneMask BoneMask::subtree(const Skeleton& skeleton, int root) {
    BoneMask mask;
    mask.weights.assign(skeleton.jointCount(), 0.0f);
    if (root < 0 || std::size_t(root) >= skeleton.jointCount()) return mask;
    mask.weights[std::size_t(root)] = 1.0f;
    // Parents come first, so one pass reaches every descendant.
    for (std::size_t i = std::size_t(root) + 1; i < skeleton.jointCount(); ++i) {
        const int parent = skeleton.parent(i);
        if (parent >= 0 && mask.weights[std::size_t(parent)] > 0.0f) mask.weights[i] = 1.0f;
    }
    return mask;
}

void blendPoses(const Pose& a, const Pose& b, float weight, Pose& out, const BoneMask* mask) {
    // Only joints that both inputs and `out` have are written; `out` is not resized.
    const std::size_t n = std::min(a.size(), b.size());
    const float w = std::clamp(weight, 0.0f, 1.0f);
    for (std::size_t i = 0; i < n && i < out.size(); ++i) {
        // A weight of 0.5 under a mask weight of 0.5 blends this joint by 0.25.
        const float wi = mask ? w * std::clamp(mask->weight(i), 0.0f, 1.0f) : w;
        out.local(i) = blend(a.local(i), b.local(i), wi);
    }
}

}  // namespace platform
