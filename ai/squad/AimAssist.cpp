/*
 * Turns its object toward the target's current position on each update, so a moving target is
 * followed.
 */
#include "ai/squad/AimAssist.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(AimAssist, platform::Component) { t.field("target", &AimAssist::target); }

void AimAssist::update() {
    if (platform::Transform* aimAt = target.get()) transform()->lookAt(aimAt->position());
}

}  // namespace gloam
