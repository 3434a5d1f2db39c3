#pragma once
// The bodies of a physics world by id (internal to platform/physics).

#include "platform/physics/BodyId.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/SlotTable.h"

namespace platform {

using BodyTable = SlotTable<BodyRecord, BodyId>;

}  // namespace platform
