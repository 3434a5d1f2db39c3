#pragma once
// The package's AI controller, as far as the game touches it: how far the character it drives
// notices the player. Beyond maxDetectionDistance the player goes unnoticed; within
// minDetectionDistance the player is noticed whatever the view. The trigger sphere that wakes the
// controller lives on a child object of its own; whoever resizes the detection resizes it too.

#include "platform/core/Component.h"

namespace platform {

class AIController : public Component {
public:
    float maxDetectionDistance = 20.f;
    float minDetectionDistance = 5.f;
};

}  // namespace platform
