#pragma once
// The axe. A swing (called by the attack animation's event at the moment of the blow) finds the
// colliders within hitRadius of the blade and sends each one's object "OnReceiveAttack" by
// name. A call by name carries one argument, so the argument is this MeleeWeapon: the receiver
// reads the blow from its `damage` field and the attacker from attacker(). The sender and hit
// position of the record are filled in per target before the message goes out. A collider that
// no relay answers hurts the Hittable brain above it instead, once per swing.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/WeaponAnimation.h"

namespace platform {

class MeleeWeapon : public Component {
public:
    static constexpr const char* kAttackMessage = "OnReceiveAttack";

    DamageInfo damage;
    float hitRadius = 1.f;
    Ref<Transform> blade;          // the centre of the swing; the weapon itself when unset
    Ref<GameObject> owner;         // the attacker; its colliders are never struck
    LayerMask hitMask{LayerMask::kAll};
    WeaponAnimation animation;  // fireState is the swing

    GameObject* attacker() const { return owner ? owner.get() : gameObject(); }
    // Returns how many colliders were struck.
    int Swing();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
