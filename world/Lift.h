#pragma once
// A two-way lift switch: each press runs the actions of the way the lift is going and flips it.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"

namespace gloam {

class Lift : public platform::Component {
public:
    bool IsUp = false;
    platform::SceneEvent LiftUp;
    platform::SceneEvent LiftDown;

    void LiftButton();
};

}  // namespace gloam
