/*
 * Drives the arms' Animator for one weapon: the parameter is written even on inactive arms, while
 * states are cross-faded on live ones only.
 */
#include "platform/packages/character/WeaponAnimation.h"

namespace platform {

Animator* WeaponAnimation::liveArms() const {
    Animator* a = arms.get();
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

void WeaponAnimation::inHand() const {
    if (Animator* a = arms.get()) a->setFloat(kWeaponParameter, weapon);
}

// The exact float comparison holds because inHand() stored this same weapon value.
void WeaponAnimation::putAway() const {
    if (Animator* a = arms.get(); a && a->getFloat(kWeaponParameter) == weapon) a->setFloat(kWeaponParameter, 0.f);
}

void WeaponAnimation::play(const std::string& state) const {
    if (state.empty()) return;
    if (Animator* a = liveArms()) a->crossFade(state, fade, -1, 0.f);
}

}  // namespace platform
