#pragma once
// The damage record of one blow: what the attacker deals and who dealt it. Enemy brains keep
// one set in the level and hand it to the player's take-damage operation unchanged.

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"

namespace platform {

struct DamageInfo {
    int damageValue = 15;
    int staminaBlockCost = 5;
    float staminaRecoveryDelay = 1.f;
    bool ignoreDefense = false;
    Ref<Transform> sender;
    glm::vec3 hitPosition{0.f};
};

inline void describeRecord(RecordBuilder<DamageInfo>& r) {
    r.field("damageValue", &DamageInfo::damageValue);
    r.field("staminaBlockCost", &DamageInfo::staminaBlockCost);
    r.field("staminaRecoveryDelay", &DamageInfo::staminaRecoveryDelay);
    r.field("ignoreDefense", &DamageInfo::ignoreDefense);
    r.field("sender", &DamageInfo::sender);
    r.field("hitPosition", &DamageInfo::hitPosition);
}

}  // namespace platform
