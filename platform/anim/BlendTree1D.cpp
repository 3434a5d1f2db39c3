/*
 * Builds a list of clips in strictly increasing threshold order and poses a skeleton from it.
 * Sampling relies on that order to find the neighbours of the parameter with one forward scan, and
 * poses either a single clip or a blend of two. An empty tree gives the rest pose.
 */
#include "platform/anim/BlendTree1D.h"

#include <cmath>

#include "platform/anim/PoseBlend.h"

namespace platform {
namespace {

void sampleNormalized(const AnimationClip& clip, const Skeleton& skeleton, float normalizedTime, bool loop, Pose& out) {
    clip.sample(skeleton, normalizedTime * clip.length(), loop, out);
}

}  // namespace

bool BlendTree1D::addChild(float threshold, const AnimationClip* clip, std::string* error) {
    const char* reason = nullptr;
    // The first child has no predecessor to be compared with, so a NaN threshold has to be caught
    // by its own test.
    if (!clip) reason = "has no clip";
    else if (!std::isfinite(threshold)) reason = "has a threshold that is not finite";
    else if (!children_.empty() && !(threshold > children_.back().threshold)) reason = "is not above the previous child's threshold";
    if (reason) {
        if (error) *error = "blend tree child " + std::to_string(children_.size()) + " at " + std::to_string(threshold) + " " + reason + "; it is not added";
        return false;
    }
    children_.push_back({threshold, clip});
    return true;
}

void BlendTree1D::sample(const Skeleton& skeleton, float parameter, float normalizedTime, bool loop, Pose& out, Pose& scratch) const {
    if (children_.empty()) {
        out.setRest(skeleton);
        return;
    }
    std::size_t upper = 0;
    while (upper < children_.size() && children_[upper].threshold < parameter) ++upper;
    // At or beyond an end, or exactly on a threshold, one clip is enough and scratch stays
    // untouched.
    if (upper == 0 || upper == children_.size() || children_[upper].threshold == parameter) {
        const std::size_t only = upper == children_.size() ? upper - 1 : upper;
        sampleNormalized(*children_[only].clip, skeleton, normalizedTime, loop, out);
        return;
    }
    const Child& lo = children_[upper - 1];
    const Child& hi = children_[upper];
    // out and scratch must be different poses, or the second sample would overwrite the first.
    sampleNormalized(*lo.clip, skeleton, normalizedTime, loop, out);
    sampleNormalized(*hi.clip, skeleton, normalizedTime, loop, scratch);
    // Strictly rising thresholds keep the divisor above zero: parameter 3 between 2 and 6 weighs
    // the upper clip 0.25.
    blendPoses(out, scratch, (parameter - lo.threshold) / (hi.threshold - lo.threshold), out);
}

}  // namespace platform
