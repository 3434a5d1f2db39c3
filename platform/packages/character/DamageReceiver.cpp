#include "platform/packages/character/DamageReceiver.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(DamageReceiver, Component) {
    t.field("onReceiveDamage", &DamageReceiver::onReceiveDamage);
    t.method("TakeDamage", &DamageReceiver::TakeDamage);
    t.method(DamageReceiver::kBlastMessage, &DamageReceiver::OnBlast);
}

void DamageReceiver::TakeDamage(int damage) { onReceiveDamage.raise(damage); }

}  // namespace platform
