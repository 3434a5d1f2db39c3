/*
 * Changes what the player holds by starting a routine for a gun, the axe or empty hands. Each
 * routine begins the equip animation setup at once, waits half a second, and then completes the
 * change and sets ActiveButton. PickWeapon clears that flag and ignores presses until a routine
 * sets it again, whereas the equip buttons do not consult it. Requests also come from
 * equipOnStart, one second after start, and from a stored reward flag that update polls.
 */
#include "inventory/WeaponInventory.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/store/StoredPreferences.h"

namespace gloam {

using platform::Firearm;
using platform::GameObject;

GLOAM_COMPONENT(WeaponInventory, platform::Component) {
    t.field("HandGun", &WeaponInventory::HandGun);
    t.field("Rifle", &WeaponInventory::Rifle);
    t.field("Shotgun", &WeaponInventory::Shotgun);
    t.field("RPG", &WeaponInventory::RPG);
    t.field("AimButton", &WeaponInventory::AimButton);
    t.field("ReloadButton", &WeaponInventory::ReloadButton);
    t.field("ShooterManager", &WeaponInventory::ShooterManager);
    t.field("anim", &WeaponInventory::anim);
    t.field("gameController", &WeaponInventory::gameController);
    t.field("shooterInput", &WeaponInventory::shooterInput);
    t.field("ActiveButton", &WeaponInventory::ActiveButton);
    t.field("storyMode", &WeaponInventory::storyMode);
    t.field("PickGunFromStart", &WeaponInventory::PickGunFromStart);
    t.field("currentGuns", &WeaponInventory::currentGuns);
    t.field("Count", &WeaponInventory::Count);
    t.field("handsImage", &WeaponInventory::handsImage);
    t.field("meleeImage", &WeaponInventory::meleeImage);
    t.field("handGunImage", &WeaponInventory::handGunImage);
    t.field("RifleImage", &WeaponInventory::RifleImage);
    t.field("ShotGunImage", &WeaponInventory::ShotGunImage);
    t.field("RPGImage", &WeaponInventory::RPGImage);
    t.field("ShootImage", &WeaponInventory::ShootImage);
    t.field("FistImage", &WeaponInventory::FistImage);
    t.field("GunsPlaceHolderImage", &WeaponInventory::GunsPlaceHolderImage);
    t.field("ShootButtonImage", &WeaponInventory::ShootButtonImage);
    t.field("Hasrpg", &WeaponInventory::Hasrpg);
    t.method("HandGunEquipButton", &WeaponInventory::HandGunEquipButton);
    t.method("RifleEquipButton", &WeaponInventory::RifleEquipButton);
    t.method("ShotGunEquipButton", &WeaponInventory::ShotGunEquipButton);
    t.method("RPGEquipButton", &WeaponInventory::RPGEquipButton);
    t.method("AxeEquipButton", &WeaponInventory::AxeEquipButton);
    t.method("PickWeapon", &WeaponInventory::PickWeapon);
    t.method("equipOnStart", &WeaponInventory::equipOnStart);
}

namespace {
// Indexed by the numeric value of Gun, so the labels must stay in the enum's order and a new gun
// needs an entry here.
const char* gunLabel(int gun) {
    static const char* const labels[] = {"handgun (HandGun)", "rifle (Rifle)", "shotgun (Shotgun)", "rocket launcher (RPG)"};
    return labels[gun];
}
}  // namespace

// Looks on the player's own object only for references that were left unset, so assigned ones win.
// A missing shooter is tolerated, which is why later uses of it are guarded.
void WeaponInventory::start() {
    if (!anim) anim = gameObject()->getComponent<platform::Animator>();
    if (!shooterInput) shooterInput = gameObject()->getComponent<platform::ShooterMeleeInput>();
    if (!ShooterManager) ShooterManager = gameObject()->getComponent<platform::Shooter>();
    if (!ShooterManager)
        platform::logWarning("weapon inventory '", gameObject()->name(),
                             "': no shooter (ShooterManager) on the player; weapons are shown but never fire");
    // The method is named by text, so renaming equipOnStart means changing this string and its
    // registration together.
    invoke("equipOnStart", 1.f);
}

// The stored value 1 works as a one-shot request. Writing 0 afterwards keeps the following frames
// from repeating it.
void WeaponInventory::update() {
    platform::StoredPreferences& store = platform::StoredPreferences::shared();
    if (store.getInt("RpgAd") != 1) return;
    Hasrpg = true;
    RPGEquipButton();
    store.setInt("RpgAd", 0);
}

// The only route to the axe routine, since AxeEquipButton has an empty body.
void WeaponInventory::equipOnStart() {
    switch (PickGunFromStart) {
        case PickGun::none: startEmptyHands(); break;
        case PickGun::HandGun: startGun(Gun::HandGun); break;
        case PickGun::Rifle: startGun(Gun::Rifle); break;
        case PickGun::ShotGun: startGun(Gun::ShotGun); break;
        case PickGun::axe: startAxe(); break;
    }
}

void WeaponInventory::HandGunEquipButton() { requestGun(Gun::HandGun); }
void WeaponInventory::RifleEquipButton() { requestGun(Gun::Rifle); }
void WeaponInventory::ShotGunEquipButton() { requestGun(Gun::ShotGun); }
void WeaponInventory::RPGEquipButton() { requestGun(Gun::RPG); }

// Skips the routine when the requested gun is already in the right hand, so its animation does not
// restart. An empty hand is tested separately: with an unset gun both pointers would be null and
// compare equal, and startGun would never log the missing gun.
void WeaponInventory::requestGun(Gun gun) {
    const Firearm* inHand = ShooterManager ? ShooterManager->rightWeapon() : nullptr;
    if (!inHand || inHand != gunOf(gun)) startGun(gun);
    // The timed levels close their panel on every request, even for the weapon already in hand.
    if (!storyMode)
        if (GameObject* controller = gameController.get()) controller->sendMessage("InventoryClose");
}

// Steps through empty hands (0), handgun (1), rifle (2) and then the rocket launcher. With
// currentGuns at 1 and Count at 0, the first press gives Count 1 and the handgun. The second gives
// 2, which exceeds 1, so the launcher is requested and Count becomes -1. The third returns to 0
// and empty hands.
void WeaponInventory::PickWeapon() {
    if (!ActiveButton) return;
    ActiveButton = false;
    ++Count;
    if (Count > currentGuns) {
        platform::logInfo("weapon cycle passed the collected guns");
        // Any value without its own case would do; it sends the switch to default.
        Count = 7;
    }
    bool started = true;
    switch (Count) {
        case 2: started = startGun(Gun::Rifle); break;
        case 1: started = startGun(Gun::HandGun); break;
        case 0: startEmptyHands(); break;
        default:
            started = startGun(Gun::RPG);
            // The next press increments this to 0, which restarts the cycle at empty hands.
            Count = -1;
            break;
    }
    // No routine will end the wait, so the button must not stay dead.
    if (!started) ActiveButton = true;
}

// Maps a Gun to its field. The result is null when that field is unset, so callers have to test
// it.
Firearm* WeaponInventory::gunOf(Gun gun) const {
    switch (gun) {
        case Gun::HandGun: return HandGun.get();
        case Gun::Rifle: return Rifle.get();
        case Gun::ShotGun: return Shotgun.get();
        case Gun::RPG: return RPG.get();
    }
    return nullptr;
}

// The test must come before the routine starts, because gunRoutine dereferences the gun ahead of
// its first wait.
bool WeaponInventory::startGun(Gun gun) {
    if (!gunOf(gun)) {
        platform::logWarning("weapon inventory '", gameObject()->name(), "': no ", gunLabel(int(gun)),
                             " is set; the request equips nothing");
        return false;
    }
    startRoutine(gunRoutine(gun));
    return true;
}

void WeaponInventory::startEmptyHands() { startRoutine(emptyHandsRoutine()); }
void WeaponInventory::startAxe() { startRoutine(axeRoutine()); }

// Hides every model, not just the current one, so the change does not depend on knowing which was
// visible.
void WeaponInventory::hideFirearms() {
    for (Gun gun : {Gun::HandGun, Gun::Rifle, Gun::ShotGun, Gun::RPG})
        if (Firearm* f = gunOf(gun)) f->gameObject()->setActive(false);
}

void WeaponInventory::clearRightWeapon() {
    if (platform::Shooter* s = ShooterManager.get()) s->clearRightWeapon();
}

// The id is set before the trigger so that both are in place when the animator reacts. Callers
// pass 2 for the handgun and 3 for the other guns, the axe and putting a weapon away.
void WeaponInventory::triggerEquip(int itemId) {
    platform::Animator* a = anim.get();
    if (!a) return;
    a->setInteger("EquipItemID", itemId);
    a->SetTrigger("EquipItem");
}

void WeaponInventory::setPicture(const platform::Ref<platform::Image>& image, const platform::AssetRef& picture) {
    if (platform::Image* i = image.get()) i->sprite = picture;
}

void WeaponInventory::setButtons(bool shown) {
    if (GameObject* g = AimButton.get()) g->setActive(shown);
    if (GameObject* g = ReloadButton.get()) g->setActive(shown);
}

platform::Routine WeaponInventory::gunRoutine(Gun gun) {
    // Held as a Ref rather than a plain pointer because the gun could be destroyed during the
    // wait; it is fetched again afterwards.
    platform::Ref<Firearm> weapon = gunOf(gun);
    hideFirearms();
    clearRightWeapon();
    triggerEquip(gun == Gun::HandGun ? 2 : 3);
    // The shooter receives the gun while its model is still hidden. The model appears only after
    // the wait.
    if (platform::Shooter* s = ShooterManager.get()) s->SetRightWeapon(weapon->gameObject());
    setButtons(true);
    if (gun == Gun::HandGun || gun == Gun::Rifle) setPicture(ShootButtonImage, ShootImage);
    if (storyMode) {
        // Must follow the order of Gun: ShotGun has the value 2 and so picks ShotGunImage.
        const platform::AssetRef* pictures[] = {&handGunImage, &RifleImage, &ShotGunImage, &RPGImage};
        setPicture(GunsPlaceHolderImage, *pictures[int(gun)]);
    }
    co_await platform::WaitForSeconds{0.5f};
    // From here PickWeapon accepts presses again.
    ActiveButton = true;
    if (Firearm* f = weapon.get()) f->gameObject()->setActive(true);
    if (platform::Shooter* s = ShooterManager.get()) s->UpdateTotalAmmo();
}

// Leaves the shooter without a right-hand weapon and activates no model of its own.
platform::Routine WeaponInventory::axeRoutine() {
    hideFirearms();
    clearRightWeapon();
    triggerEquip(3);
    if (storyMode) setPicture(GunsPlaceHolderImage, meleeImage);
    co_await platform::WaitForSeconds{0.5f};
    ActiveButton = true;
}

// Unlike the gun routine, this keeps the old model visible during the wait and hides it
// afterwards.
platform::Routine WeaponInventory::emptyHandsRoutine() {
    setButtons(false);
    setPicture(ShootButtonImage, FistImage);
    setPicture(GunsPlaceHolderImage, handsImage);
    // A function rather than a stored result, because the hand may have changed by the time it is
    // asked again after the wait.
    auto armed = [this] { return ShooterManager && ShooterManager->rightWeapon(); };
    if (armed()) triggerEquip(3);
    co_await platform::WaitForSeconds{0.5f};
    // Has to precede clearRightWeapon, after which armed() would be false and the aiming would not
    // be cancelled.
    if (armed()) ShooterManager->CancelAiming();
    hideFirearms();
    clearRightWeapon();
    if (platform::ShooterMeleeInput* input = shooterInput.get()) {
        if (input->isStrafing) input->Strafe();
        input->aimTimer = 0.f;
    }
    ActiveButton = true;
}

}  // namespace gloam
