#pragma once
// Clips placed at thresholds on one float parameter (locomotion by speed): at a threshold the
// pose is that clip's, between two it is their blend by where the parameter lies, and outside
// the range the nearest end clip's. All clips play at the same normalised time.

#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

class BlendTree1D {
public:
    struct Child {
        float threshold = 0.0f;
        const AnimationClip* clip = nullptr;
    };

    // False with `error` set when the clip is missing or its threshold is not above the last one.
    bool addChild(float threshold, const AnimationClip* clip, std::string* error = nullptr);
    const std::vector<Child>& children() const { return children_; }

    // `scratch` holds the second clip's pose while blending; both poses are sized on first use.
    void sample(const Skeleton& skeleton, float parameter, float normalizedTime, bool loop, Pose& out, Pose& scratch) const;

private:
    std::vector<Child> children_;
};

}  // namespace platform
