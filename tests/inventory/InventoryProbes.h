#pragma once
// Stand-ins that record the calls the inventory makes by name: a door that is told to unlock,
// and the player's weapon inventory that receives equip requests.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace inventory_test {

class DoorProbe : public platform::Component {
public:
    int unlocks = 0;
    void UnlockDoor() { ++unlocks; }
};

class WeaponProbe : public platform::Component {
public:
    std::vector<std::string> requests;
    void AxeEquipButton() { requests.push_back("AxeEquipButton"); }
    void RifleEquipButton() { requests.push_back("RifleEquipButton"); }
    void HandGunEquipButton() { requests.push_back("HandGunEquipButton"); }
    void ShotGunEquipButton() { requests.push_back("ShotGunEquipButton"); }
    void RPGEquipButton() { requests.push_back("RPGEquipButton"); }
};

}  // namespace inventory_test
