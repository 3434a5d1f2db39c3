#pragma once
// A layer of a controller: its own state machine, played alongside the other layers.

#include <string>
#include <vector>

#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"

namespace platform {

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    // Tested before the current state's own transitions, from whatever state the layer is in.
    std::vector<AnimatorTransition> anyStateTransitions;
};

}  // namespace platform
