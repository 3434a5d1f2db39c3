#include "platform/packages/character/ShooterMeleeInput.h"

#include <algorithm>

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(ShooterMeleeInput, Component) {
    t.field("isStrafing", &ShooterMeleeInput::isStrafing);
    t.field("aimTimer", &ShooterMeleeInput::aimTimer);
    t.method("Strafe", &ShooterMeleeInput::Strafe);
}

void ShooterMeleeInput::update() {
    if (aimTimer > 0.f) aimTimer = std::max(0.f, aimTimer - world().time().deltaTime());
}

}  // namespace platform
