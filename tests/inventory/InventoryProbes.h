#pragma once
// Stand-ins that record the calls the inventory makes: a door that is told to unlock, the
// player's weapon inventory that receives equip requests and counts picked-up guns, and the
// player's message line.

#include <string>
#include <vector>

#include "inventory/PlayerWeapons.h"
#include "platform/core/Component.h"

namespace inventory_test {

class DoorProbe : public platform::Component {
public:
    int unlocks = 0;
    void UnlockDoor() { ++unlocks; }
};

class WeaponProbe : public platform::Component, public gloam::PlayerWeapons {
public:
    std::vector<std::string> requests;
    void AxeEquipButton() { requests.push_back("AxeEquipButton"); }
    void RifleEquipButton() { requests.push_back("RifleEquipButton"); }
    void HandGunEquipButton() { requests.push_back("HandGunEquipButton"); }
    void ShotGunEquipButton() { requests.push_back("ShotGunEquipButton"); }
    void RPGEquipButton() { requests.push_back("RPGEquipButton"); }
    int currentGuns = 0;
    void markRocketLauncherOwned() override {}
    void PickWeapon() override {}
    void countCollectedGun() override { ++currentGuns; }
};

class MessageProbe : public platform::Component {
public:
    std::vector<std::string> shown;
    void ShowTextInfo(const std::string& text) { shown.push_back(text); }
};

}  // namespace inventory_test
