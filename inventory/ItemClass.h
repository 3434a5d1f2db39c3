#pragma once
// What an item is, shared by item records, inventory cells, the inventory manager and doors.
// Stored as a 32-bit integer so scene files may give a class by name or by value.

#include <cstdint>

#include "platform/core/Value.h"

namespace gloam {

enum class ItemClass : std::int32_t {
    NONE = 0,
    Firegun = 1,
    Melee = 2,
    Ammo = 3,
    Flashlight = 4,
    FlashlightBatteries = 5,
    DigitalCamera = 6,
    Medikit = 7,
    Eatable = 8,
    Key = 9,
    MainDoorKey = 10,
    UpperRoomKey = 11,
    GarageKey = 12,
    BackDoorKey = 13,
    OnlyExamination = 14,
    lighter = 15,
    Jack = 16,
    Tyre = 17,
    WaterBottle = 18,
    C4 = 19,
    G63kAmmo = 20,
    GlockAmmo = 21,
    Necklace = 22,
    HandGunAmmo = 23,
    RifleAmmo = 24,
    ShotGunAmmo = 25,
    HandGun = 26,
    Rifle = 27,
    shotGun = 28,
    RPG = 29,
};

platform::EnumNames describeEnum(ItemClass*);

// The label the inventory shows for a selected cell of this class; nullptr for the classes
// that have none (the manager then keeps the label it had).
const char* itemClassLabel(ItemClass type);

}  // namespace gloam
