#pragma once
// A possible change of state within a layer: conditions on parameters, an optional exit time
// and the length of the blend.

#include <vector>

namespace platform {

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    double threshold = 0.0;
};

struct AnimatorTransition {
    int to = 0;  // state index within the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalized time of the source state. Below 1 on a looping state it recurs in every loop;
    // otherwise it is reached once.
    float exitTime = 1.0f;
    float duration = 0.0f;  // blend length in seconds of animator time; 0 switches at once
    bool canTransitionToSelf = false;  // any-state transitions only
};

}  // namespace platform
