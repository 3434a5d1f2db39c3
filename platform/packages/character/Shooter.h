#pragma once
// The player's shooter: which firearm is in the right hand (none when unarmed), firing and
// reloading it, and the ammunition totals the HUD shows. While a bullet boost runs
// (infiniteAmmo), shots draw nothing from the magazine.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/Firearm.h"

namespace platform {

class Shooter : public Component {
public:
    Ref<Firearm> rWeapon;
    Ref<AmmoStore> ammoManager;  // found on the same object at start when unset
    bool infiniteAmmo = false;
    // Totals for the HUD, as of the last UpdateTotalAmmo().
    int currentAmmo = 0;
    int totalAmmo = 0;

    // Set whenever the player fires; whoever listens for shots (hunters hearing them) clears it.
    static inline bool shotFired = false;

    Firearm* rightWeapon() const { return rWeapon.get(); }
    // Takes the firearm on the weapon object (or none when it has no Firearm, logged).
    void SetRightWeapon(GameObject* weapon);
    void clearRightWeapon() { rWeapon = nullptr; }
    void UpdateTotalAmmo();
    // Switches the right-hand firearm's aiming off.
    void CancelAiming();
    // Fires the right-hand firearm once its object is shown; returns whether a shot left it.
    bool Shoot();
    bool Reload();

    void start() override;
};

}  // namespace platform
