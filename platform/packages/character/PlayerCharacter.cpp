#include "platform/packages/character/PlayerCharacter.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(PlayerCharacter, Component) {
    t.field("currentHealth", &PlayerCharacter::currentHealth);
    t.field("maxHealth", &PlayerCharacter::maxHealth);
    t.field("healthRecovery", &PlayerCharacter::healthRecovery);
    t.field("healthRecoveryDelay", &PlayerCharacter::healthRecoveryDelay);
    t.field("onDead", &PlayerCharacter::onDead);
}

void PlayerCharacter::TakeDamage(const DamageInfo& damage, bool) {
    if (ignoreDamage || isDead()) return;
    ++hits_;
    sinceHit_ = 0.f;
    currentHealth -= float(damage.damageValue);
    if (isDead() && !deathAnnounced_) {
        deathAnnounced_ = true;
        logInfo("player '", gameObject()->name(), "' died");
        onDead.raise();
    }
}

void PlayerCharacter::update() {
    if (isDead() || healthRecovery <= 0.f || currentHealth >= maxHealth) return;
    sinceHit_ += world().time().deltaTime();
    if (sinceHit_ < healthRecoveryDelay) return;
    currentHealth = std::min(maxHealth, currentHealth + healthRecovery * world().time().deltaTime());
}

}  // namespace platform
