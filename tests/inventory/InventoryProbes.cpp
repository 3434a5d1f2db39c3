/*
 * Registers the three probes as components and binds their recording methods to names, so that a
 * call made by name ends up in a probe's counter or list.
 */
#include "tests/inventory/InventoryProbes.h"

#include "level/UI_Manager.h"
#include "platform/core/Registration.h"
#include "world/HingedDoor.h"

namespace inventory_test {

// The door class's own constant gives the name, so both stay equal.
GLOAM_COMPONENT(DoorProbe, platform::Component) { t.method(gloam::HingedDoor::kUnlockDoor, &DoorProbe::UnlockDoor); }

GLOAM_COMPONENT(WeaponProbe, platform::Component) {
    t.method("AxeEquipButton", &WeaponProbe::AxeEquipButton);
    t.method("RifleEquipButton", &WeaponProbe::RifleEquipButton);
    t.method("HandGunEquipButton", &WeaponProbe::HandGunEquipButton);
    t.method("ShotGunEquipButton", &WeaponProbe::ShotGunEquipButton);
    t.method("RPGEquipButton", &WeaponProbe::RPGEquipButton);
}

GLOAM_COMPONENT(MessageProbe, platform::Component) { t.method(gloam::UI_Manager::kShowTextInfo, &MessageProbe::ShowTextInfo); }

}  // namespace inventory_test
