/*
 * Passes the player's actions on to the firearm in the right hand and keeps the ammunition totals.
 * An empty hand is a normal state: firing and reloading then return false, and the totals are
 * zero.
 */
#include "platform/packages/character/Shooter.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(Shooter, Component) {
    t.field("rWeapon", &Shooter::rWeapon);
    t.field("ammoManager", &Shooter::ammoManager);
    t.field("infiniteAmmo", &Shooter::infiniteAmmo);
    t.method("SetRightWeapon", &Shooter::SetRightWeapon);
    t.method("UpdateTotalAmmo", &Shooter::UpdateTotalAmmo);
    t.method("CancelAiming", &Shooter::CancelAiming);
    t.method("Shoot", &Shooter::Shoot);
    t.method("Reload", &Shooter::Reload);
}

void Shooter::start() {
    if (!ammoManager) ammoManager = gameObject()->getComponent<AmmoStore>();
}

void Shooter::SetRightWeapon(GameObject* weapon) {
    Firearm* gun = weapon ? weapon->getComponent<Firearm>() : nullptr;
    if (weapon && !gun)
        logWarning("shooter '", gameObject()->name(), "': weapon object '", weapon->name(),
                   "' has no Firearm; the right hand stays empty");
    // A null weapon empties the hand without a warning; an object lacking a Firearm empties it
    // too.
    rWeapon = gun;
}

void Shooter::UpdateTotalAmmo() {
    Firearm* gun = rWeapon.get();
    currentAmmo = gun ? gun->ammoCount : 0;
    // Spare rounds are looked up by the weapon's name, and count as 0 without a store.
    totalAmmo = gun && ammoManager ? ammoManager->count(gun->weaponName) : 0;
}

void Shooter::CancelAiming() {
    if (Firearm* gun = rWeapon.get()) gun->setAiming(false);
}

bool Shooter::Shoot() {
    Firearm* gun = rWeapon.get();
    // A gun still hidden by its equip animation is not yet in the hand.
    if (!gun || !gun->gameObject()->activeInHierarchy() || !gun->Shoot(infiniteAmmo)) return false;
    // Static, so one flag serves all shooters.
    shotFired = true;
    UpdateTotalAmmo();
    return true;
}

bool Shooter::Reload() {
    Firearm* gun = rWeapon.get();
    return gun && gun->Reload(ammoManager.get());
}

}  // namespace platform
