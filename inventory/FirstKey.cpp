/*
 * Switches two linked objects on trigger events, ignoring a null collider, an object without the
 * "Player" tag and links left unset.
 */
#include "inventory/FirstKey.h"

#include "platform/core/Registration.h"
#include "platform/physics/Collider.h"

namespace gloam {

GLOAM_COMPONENT(FirstKey, platform::Component) {
    t.field("handIndicator", &FirstKey::handIndicator);
    t.field("button", &FirstKey::button);
}

namespace {
bool isPlayer(const platform::Collider* other) { return other && other->gameObject()->compareTag("Player"); }
}  // namespace

void FirstKey::onTriggerStay(platform::Collider* other) {
    if (!isPlayer(other)) return;
    // Each stay event turns the button on again, even if other code hid it in between.
    if (platform::GameObject* b = button.get()) b->setActive(true);
}

void FirstKey::onTriggerExit(platform::Collider* other) {
    if (!isPlayer(other)) return;
    if (platform::GameObject* hint = handIndicator.get()) hint->setActive(false);
    if (platform::GameObject* b = button.get()) b->setActive(false);
}

}  // namespace gloam
