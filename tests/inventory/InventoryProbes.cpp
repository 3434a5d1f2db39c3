#include "tests/inventory/InventoryProbes.h"

#include "platform/core/Registration.h"

namespace inventory_test {

GLOAM_COMPONENT(DoorProbe, platform::Component) { t.method("UnlockDoor", &DoorProbe::UnlockDoor); }

GLOAM_COMPONENT(WeaponProbe, platform::Component) {
    t.method("AxeEquipButton", &WeaponProbe::AxeEquipButton);
    t.method("RifleEquipButton", &WeaponProbe::RifleEquipButton);
    t.method("HandGunEquipButton", &WeaponProbe::HandGunEquipButton);
    t.method("ShotGunEquipButton", &WeaponProbe::ShotGunEquipButton);
    t.method("RPGEquipButton", &WeaponProbe::RPGEquipButton);
    t.field("currentGuns", &WeaponProbe::currentGuns);
}

GLOAM_COMPONENT(MessageProbe, platform::Component) { t.method("ShowTextInfo", &MessageProbe::ShowTextInfo); }

}  // namespace inventory_test
