#pragma once
// One state of a layer: what it plays (a clip, a 1D blend tree, or nothing but time), how long
// and how it plays, its events and its outgoing transitions.

#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/anim/BlendTree1D.h"

namespace platform {


struct AnimatorBlendChild {
    std::string clip;
    float threshold = 0.0f;
    float length = 1.0f;  // the clip's, once the controller is bound to its model
};

struct AnimatorState {
    std::string name;
    std::string tag;
    // Seconds at speed 1: the file's `length` when it gives one, else the clip's (or for a blend
    // tree the children's blended by weight) once the controller is bound to its model.
    float length = 1.0f;
    bool explicitLength = false;
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;  // float parameter multiplying `speed`, or -1
    std::string clip;  // a clip of the controller's model; empty when the state has none
    std::vector<AnimatorBlendChild> blendTree;  // thresholds increasing; empty when it has none
    int blendParameter = -1;  // the float parameter the blend tree follows
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimatorTransition> transitions;  // evaluated in order, after the any-state ones

    // Set when the controller is bound to its model: what the state poses, null / empty when it
    // poses nothing (then the layers below show through).
    const AnimationClip* motion = nullptr;
    BlendTree1D motionTree;

    // The state's length with the blend parameter at `parameter`.
    float lengthAt(float parameter) const;
};

}  // namespace platform
