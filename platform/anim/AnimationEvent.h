#pragma once
// A call by method name at a moment of a state's clip, and what an animator reports when one fires.

#include <cstdint>
#include <string>

namespace platform {

enum class AnimationEventArgument { None, Int, Float, String };

struct AnimationEvent {
    float time = 0.0f;  // normalized: 0 is the clip's start, 1 its end
    std::string method;
    AnimationEventArgument argument = AnimationEventArgument::None;
    int intArg = 0;
    float floatArg = 0.0f;
    std::string stringArg;
    // Unique within the controller and dense from 0, so an owner can bind every method name
    // to a handle once per controller and look the handle up by index when the event fires.
    std::uint32_t index = 0;
};

struct AnimationEventData {
    const AnimationEvent* event = nullptr;  // owned by the controller, lives as long as it
    int layer = 0;
    int state = 0;
    bool fadingOut = false;  // the state was the source of a cross-fade when the event fired
};

}  // namespace platform
