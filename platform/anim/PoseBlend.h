#pragma once
// Blending two poses of one skeleton by a weight, optionally per joint through a bone mask, for
// cross-fades and for layers that move some bones only.

#include <vector>

#include "platform/anim/Pose.h"

namespace platform {

// A weight per joint in [0, 1]; joints past its end weigh 0.
struct BoneMask {
    std::vector<float> weights;

    // Weight 1 for `root` and every joint below it.
    static BoneMask subtree(const Skeleton& skeleton, int root);
    float weight(std::size_t joint) const { return joint < weights.size() ? weights[joint] : 0.0f; }
};

// out = a blended toward b by `weight` (0 gives a, 1 gives b); `out` may be `a` or `b`. With a
// mask each joint's weight is scaled by the mask's.
void blendPoses(const Pose& a, const Pose& b, float weight, Pose& out, const BoneMask* mask = nullptr);

}  // namespace platform
