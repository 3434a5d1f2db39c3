/*
 * Turns the start and end of physical contact with a player-tagged object into two scene events.
 */
#include "level/ObjectiveCollision.h"

#include "level/PlayerTag.h"
#include "platform/core/Registration.h"
#include "platform/physics/Collision.h"

namespace gloam {

GLOAM_COMPONENT(ObjectiveCollision, platform::Component) {
    t.field("onCollisionEnter", &ObjectiveCollision::onCollisionEnterEvent);
    t.field("onCollisionExit", &ObjectiveCollision::onCollisionExitEvent);
}

void ObjectiveCollision::onCollisionEnter(const platform::Collision& collision) {
    // isPlayer returns false for null, so a contact that carries no object raises nothing.
    if (isPlayer(collision.gameObject)) onCollisionEnterEvent.raise();
}

void ObjectiveCollision::onCollisionExit(const platform::Collision& collision) {
    if (isPlayer(collision.gameObject)) onCollisionExitEvent.raise();
}

}  // namespace gloam
