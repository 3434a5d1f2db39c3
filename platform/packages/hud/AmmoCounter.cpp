/*
 * Polls the hand's firearm every frame and compares its rounds and reserve with the numbers last
 * written, so the label's text is set only when it would differ. Losing the gun blanks the label
 * once and clears shown_.
 */
#include "platform/packages/hud/AmmoCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/Shooter.h"
#include "platform/ui/Text.h"

namespace platform {

GLOAM_COMPONENT(AmmoCounter, Component) { t.field("shooter", &AmmoCounter::shooter); }

void AmmoCounter::update() {
    Text* label = gameObject()->getComponent<Text>();
    if (!label) {
        if (!warnedNoText_)
            logWarning("ammo counter '", gameObject()->name(), "': no Text on the object; the counter shows nothing");
        warnedNoText_ = true;
        return;
    }
    Shooter* hand = shooter.get();
    const Firearm* gun = hand ? hand->rightWeapon() : nullptr;
    if (!gun || !gun->gameObject()->activeInHierarchy()) {
        if (shown_) label->setText("");
        shown_ = false;
        return;
    }
    // A reload completes inside the firearm, so the totals are taken afresh every frame.
    hand->UpdateTotalAmmo();
    // shown_ is part of the test because a blanked label must be written again even if the same
    // gun returns with unchanged numbers.
    if (shown_ && hand->currentAmmo == shownRounds_ && hand->totalAmmo == shownReserve_) return;
    shown_ = true;
    shownRounds_ = hand->currentAmmo;
    shownReserve_ = hand->totalAmmo;
    label->setText(std::to_string(shownRounds_) + " / " + std::to_string(shownReserve_));
}

}  // namespace platform
