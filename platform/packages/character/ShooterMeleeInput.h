#pragma once
// The player's shooter and melee input: reads the "Fire", "Reload", "Aim" (held) and "Crouch"
// buttons for the shooter and the character beside it, and holds the strafe toggle of the
// character's movement and the aim timer that keeps the aim pose up for a moment after a shot.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class PlayerCharacter;
class Shooter;

class ShooterMeleeInput : public Component {
public:
    bool isStrafing = false;
    float aimTimer = 0.f;      // seconds the aim pose still holds
    float aimHoldTime = 1.f;   // what each shot sets the aim timer to
    Ref<Shooter> shooter;                // found on the same object at start when unset
    Ref<PlayerCharacter> character;      // found on the same object at start when unset

    void Strafe() { isStrafing = !isStrafing; }

    void start() override;
    void update() override;
};

}  // namespace platform
