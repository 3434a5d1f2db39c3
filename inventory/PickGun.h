#pragma once
// Which weapon the player holds at level start.

#include <cstdint>

#include "platform/core/Value.h"

namespace gloam {

enum class PickGun : std::int32_t { none = 0, HandGun = 1, Rifle = 2, ShotGun = 3, axe = 4 };

platform::EnumNames describeEnum(PickGun*);

}  // namespace gloam
