/*
 * Adds a fixed number of rounds to one named entry of the player's ammunition store. Start
 * schedules the search for the player, and each button press then looks up the store, finds the
 * entry and refreshes the shooter's totals. A press that finds no player, store or matching entry
 * changes nothing and logs why.
 */
#include "inventory/AmmoCollect.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/packages/character/Shooter.h"

namespace gloam {

GLOAM_COMPONENT(AmmoCollect, platform::Component) {
    t.field("Player", &AmmoCollect::Player);
    t.field("weaponName", &AmmoCollect::weaponName);
    t.field("ammoAmount", &AmmoCollect::ammoAmount);
    t.method("AmmoPickButton", &AmmoCollect::AmmoPickButton);
    t.method("PlayerSearchDelay", &AmmoCollect::PlayerSearchDelay);
}

// The delayed call goes by the name registered above, so the two strings must change together.
void AmmoCollect::start() { invoke("PlayerSearchDelay", 1.f); }

void AmmoCollect::PlayerSearchDelay() { Player = world().findWithTag("Player"); }

void AmmoCollect::AmmoPickButton() {
    platform::GameObject* player = Player.get();
    ammoManager = player ? player->getComponent<platform::AmmoStore>() : nullptr;
    if (!ammoManager) {
        platform::logWarning("AmmoCollect on '", gameObject()->name(), "': ",
                             player ? "the player has no ammunition store" : "no Player found yet",
                             "; no rounds of '", weaponName, "' are added");
        return;
    }
    // Only a listed entry is filled: rounds under a misspelt name would never reach a weapon.
    for (platform::AmmoEntry& entry : ammoManager->ammoList) {
        if (entry.weaponName != weaponName) continue;
        // With 12 rounds in the entry and an ammoAmount of 30, one press leaves 42. The totals are
        // refreshed only after this sum.
        entry.count += ammoAmount;
        // The shooter beside the store keeps the HUD's totals.
        if (auto* shooter = player->getComponent<platform::Shooter>()) shooter->UpdateTotalAmmo();
        return;
    }
    platform::logWarning("AmmoCollect on '", gameObject()->name(), "': the ammunition store lists no '", weaponName,
                         "'; no rounds are added");
}

}  // namespace gloam
