/*
 * Raises OnEnter for an entry isPlayer accepts; nothing is remembered, so a second entry raises it
 * again.
 */
#include "level/trigger.h"

#include "level/PlayerTag.h"
#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(trigger, platform::Component) { t.field("OnEnter", &trigger::OnEnter); }

void trigger::onTriggerEnter(platform::Collider* other) {
    if (isPlayer(other)) OnEnter.raise();
}

}  // namespace gloam
