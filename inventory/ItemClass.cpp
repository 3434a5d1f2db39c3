/*
 * Maps item classes to two sets of text: the names used to read and write a class as data, and the
 * labels meant for display. The two differ in spelling, so neither can stand in for the other.
 */
#include "inventory/ItemClass.h"

namespace gloam {

// The pointer is unnamed and unused; its type alone selects this overload. Each pair must repeat
// the number in the enum, so a new class needs an entry here as well.
platform::EnumNames describeEnum(ItemClass*) {
    return {{"NONE", 0}, {"Firegun", 1}, {"Melee", 2}, {"Ammo", 3}, {"Flashlight", 4}, {"FlashlightBatteries", 5},
            {"DigitalCamera", 6}, {"Medikit", 7}, {"Eatable", 8}, {"Key", 9}, {"MainDoorKey", 10},
            {"UpperRoomKey", 11}, {"GarageKey", 12}, {"BackDoorKey", 13}, {"OnlyExamination", 14}, {"lighter", 15},
            {"Jack", 16}, {"Tyre", 17}, {"WaterBottle", 18}, {"C4", 19}, {"G63kAmmo", 20}, {"GlockAmmo", 21},
            {"Necklace", 22}, {"HandGunAmmo", 23}, {"RifleAmmo", 24}, {"ShotGunAmmo", 25}, {"HandGun", 26},
            {"Rifle", 27}, {"shotGun", 28}, {"RPG", 29}};
}

const char* itemClassLabel(ItemClass type) {
    switch (type) {
        case ItemClass::NONE: return "NONE";
        case ItemClass::Firegun: return "FIREGUN";
        case ItemClass::Melee: return "MELEE";
        case ItemClass::Ammo: return "AMMO";
        case ItemClass::Flashlight: return "FLASHLIGHT";
        case ItemClass::FlashlightBatteries: return "FLASHLIGHT BATTERY";
        case ItemClass::DigitalCamera: return "DIGITAL CAMERA";
        case ItemClass::Medikit: return "MEDIKIT";
        case ItemClass::Eatable: return "EATABLE";
        case ItemClass::Key: return "KEY";
        case ItemClass::lighter: return "LIGHTER";
        case ItemClass::Jack: return "JACK";
        case ItemClass::Tyre: return "TYRE";
        case ItemClass::WaterBottle: return "WaterBottle";
        case ItemClass::C4: return "C4";
        case ItemClass::G63kAmmo: return "G36K AMMO";
        case ItemClass::GlockAmmo: return "GLOCK AMMO";
        // Values 10 to 14 and 22 to 29 end here, so a caller must test for null before using the
        // result as text.
        default: return nullptr;
    }
}

}  // namespace gloam
