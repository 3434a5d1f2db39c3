#pragma once
// A layer of a controller: its own state machine, played alongside the other layers. A layer
// with a mask moves only the listed joints and the joints below them.

#include <string>
#include <vector>

#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/anim/PoseBlend.h"

namespace platform {

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    // Tested before the current state's own transitions, from whatever state the layer is in.
    std::vector<AnimatorTransition> anyStateTransitions;
    std::vector<std::string> mask;  // humanoid bone or joint names; empty: the whole body
    BoneMask maskWeights;  // per joint, once bound to the model; empty: the whole body
};

}  // namespace platform
