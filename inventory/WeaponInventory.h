#pragma once
// The player's weapons: which firearm is in hand (or empty hands, or the axe), the equip
// animation, the weapon models, the shooter's right-hand weapon, the aim and reload buttons and
// the shoot button's and weapon placeholder's pictures. Weapons come from the inventory panel
// (the *EquipButton calls by name), the level's weapon-change button (PickWeapon), the level
// start and the rocket-launcher reward ("RpgAd" in the store).

#include <cstdint>

#include "inventory/PickGun.h"
#include "inventory/PlayerWeapons.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/Shooter.h"
#include "platform/packages/character/ShooterMeleeInput.h"
#include "platform/ui/Image.h"

namespace gloam {

class WeaponInventory : public platform::Component, public PlayerWeapons {
public:
    platform::Ref<platform::Firearm> HandGun;
    platform::Ref<platform::Firearm> Rifle;
    platform::Ref<platform::Firearm> Shotgun;
    platform::Ref<platform::Firearm> RPG;
    platform::Ref<platform::GameObject> AimButton;
    platform::Ref<platform::GameObject> ReloadButton;
    platform::Ref<platform::Shooter> ShooterManager;
    platform::Ref<platform::Animator> anim;
    // The timed levels' controller; told "InventoryClose" by name after each equip request.
    platform::Ref<platform::GameObject> gameController;
    platform::Ref<platform::ShooterMeleeInput> shooterInput;
    bool ActiveButton = true;
    bool storyMode = false;
    PickGun PickGunFromStart = PickGun::none;
    std::int32_t currentGuns = 0;
    std::int32_t Count = 0;
    platform::AssetRef handsImage;
    platform::AssetRef meleeImage;
    platform::AssetRef handGunImage;
    platform::AssetRef RifleImage;
    platform::AssetRef ShotGunImage;
    platform::AssetRef RPGImage;
    platform::AssetRef ShootImage;
    platform::AssetRef FistImage;
    platform::Ref<platform::Image> GunsPlaceHolderImage;
    platform::Ref<platform::Image> ShootButtonImage;
    // The rocket launcher is owned; set when the reward hands it over.
    bool Hasrpg = false;

    void HandGunEquipButton();
    void RifleEquipButton();
    void ShotGunEquipButton();
    void RPGEquipButton();
    void AxeEquipButton() {}
    void PickWeapon() override;
    void countCollectedGun() override { ++currentGuns; }
    void equipOnStart();
    void markRocketLauncherOwned() override { Hasrpg = true; }

    void start() override;
    void update() override;

private:
    enum class Gun { HandGun, Rifle, ShotGun, RPG };

    platform::Firearm* gunOf(Gun gun) const;
    void requestGun(Gun gun);
    // False (logged) when that gun is not set.
    bool startGun(Gun gun);
    void startEmptyHands();
    void startAxe();
    void hideFirearms();
    void clearRightWeapon();
    void triggerEquip(int itemId);
    void setPicture(const platform::Ref<platform::Image>& image, const platform::AssetRef& picture);
    void setButtons(bool shown);

    platform::Routine gunRoutine(Gun gun);
    platform::Routine axeRoutine();
    platform::Routine emptyHandsRoutine();
};

}  // namespace gloam
