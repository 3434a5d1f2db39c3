#pragma once
// The player's shooter and melee input: the strafe toggle of the character's movement and the
// aim timer that keeps the aim pose up for a moment after a shot.

#include "platform/core/Component.h"

namespace platform {

class ShooterMeleeInput : public Component {
public:
    bool isStrafing = false;
    float aimTimer = 0.f;  // seconds the aim pose still holds

    void Strafe() { isStrafing = !isStrafing; }

    void update() override;
};

}  // namespace platform
