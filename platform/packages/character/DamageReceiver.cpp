/*
 * Sends each hit down exactly one path, the wired event or the brain above, so a wired brain is
 * not hurt twice by the same hit.
 */
#include "platform/packages/character/DamageReceiver.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(DamageReceiver, Component) {
    t.field("onReceiveDamage", &DamageReceiver::onReceiveDamage);
    t.method("TakeDamage", &DamageReceiver::TakeDamage);
    t.method(DamageReceiver::kBlastMessage, &DamageReceiver::OnBlast);
}

void DamageReceiver::receive(HitKind kind, int damage) {
    // Listeners get only the amount; shot or blast is told apart only on the fallback.
    if (!onReceiveDamage.empty()) {
        onReceiveDamage.raise(damage);
        return;
    }
    if (Hittable* brain = Hittable::above(*gameObject())) brain->takeHit(Hittable::of(kind, damage));
}

}  // namespace platform
