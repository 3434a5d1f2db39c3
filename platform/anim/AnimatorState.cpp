/*
 * Gets a state's length by linear interpolation between the two blend tree children around the
 * parameter, holding the end children's lengths outside their range.
 */
#include "platform/anim/AnimatorState.h"

namespace platform {

float AnimatorState::lengthAt(float parameter) const {
    if (explicitLength || blendTree.empty()) return length;
    std::size_t upper = 0;
    while (upper < blendTree.size() && blendTree[upper].threshold < parameter) ++upper;
    if (upper == 0) return blendTree.front().length;
    if (upper == blendTree.size()) return blendTree.back().length;
    const AnimatorBlendChild& lo = blendTree[upper - 1];
    const AnimatorBlendChild& hi = blendTree[upper];
    // Lengths 1 and 2 at thresholds 0 and 4 give 1.25 at parameter 1.
    const float w = (parameter - lo.threshold) / (hi.threshold - lo.threshold);
    return lo.length + (hi.length - lo.length) * w;
}

}  // namespace platform
