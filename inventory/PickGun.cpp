/*
 * Supplies the PickGun names and numbers, matching the enum's own values.
 */
#include "inventory/PickGun.h"

namespace gloam {

platform::EnumNames describeEnum(PickGun*) {
    return {{"none", 0}, {"HandGun", 1}, {"Rifle", 2}, {"ShotGun", 3}, {"axe", 4}};
}

}  // namespace gloam
