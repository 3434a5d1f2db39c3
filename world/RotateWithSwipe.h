#pragma once
// A display object the player turns with a horizontal swipe on the touchpad ("Mouse X2"). It
// starts at 45 degrees about the vertical each time it is shown.

#include "platform/core/Component.h"

namespace gloam {

class RotateWithSwipe : public platform::Component {
public:
    float speed = 0.f;  // degrees per second per unit of swipe input

    void onEnable() override;
    void update() override;
};

}  // namespace gloam
