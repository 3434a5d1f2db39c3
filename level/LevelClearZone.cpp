/*
 * Raises onPlayerEnter whenever a collider whose own object is tagged Player enters the trigger,
 * keeping no record of earlier entries.
 */
#include "level/LevelClearZone.h"

#include "platform/core/Registration.h"
#include "platform/physics/Collider.h"

namespace gloam {

GLOAM_COMPONENT(LevelClearZone, platform::Component) { t.field("onPlayerEnter", &LevelClearZone::onPlayerEnter); }

void LevelClearZone::onTriggerEnter(platform::Collider* other) {
    if (other && other->gameObject()->compareTag("Player")) onPlayerEnter.raise();
}

}  // namespace gloam
