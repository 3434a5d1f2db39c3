#pragma once
// One state of a layer: a clip's length, how it plays, its events and its outgoing transitions.

#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimatorTransition.h"

namespace platform {

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter multiplying `speed`, or -1
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimatorTransition> transitions;  // evaluated in order, after the any-state ones
};

}  // namespace platform
