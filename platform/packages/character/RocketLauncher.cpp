/*
 * Replaces the firearm's shot with a new object carrying a Rocket, set up from the launcher's
 * fields; from then on the rocket flies and explodes by itself.
 */
#include "platform/packages/character/RocketLauncher.h"

#include "platform/core/Registration.h"
#include "platform/packages/character/Rocket.h"

namespace platform {

GLOAM_COMPONENT(RocketLauncher, Firearm) {
    t.field("rocketSpeed", &RocketLauncher::rocketSpeed);
    t.field("blastRadius", &RocketLauncher::blastRadius);
    t.field("blastDamage", &RocketLauncher::blastDamage);
}

bool RocketLauncher::discharge(const glm::vec3& origin, const glm::vec3& direction) {
    GameObject* shot = world().createObject(gameObject()->name() + " rocket");
    shot->transform()->setPosition(origin);
    auto* rocket = shot->addComponent<Rocket>();
    rocket->direction = direction;
    rocket->speed = rocketSpeed;
    // The weapon's range becomes the flight distance, after which the rocket explodes even if it
    // met nothing.
    rocket->maxDistance = range;
    rocket->blastRadius = blastRadius;
    rocket->blastDamage = blastDamage;
    rocket->hitMask = hitMask;
    return false;
}

}  // namespace platform
