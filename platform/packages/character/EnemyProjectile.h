#pragma once
// An enemy's shot in flight. It flies straight along its forward axis; each frame it sweeps a ray
// over the distance it covers, passing through its shooter's own colliders. The first other
// collider stops it: if that belongs to the player, the player takes the shooter's damage record
// once. It is removed after that contact, or when its lifetime runs out. A muzzle flash among its
// children is left behind at the muzzle when it starts.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/DamageInfo.h"

namespace platform {

class EnemyProjectile : public Component {
public:
    float speed = 40.f;    // metres per second
    float lifetime = 3.f;  // seconds
    DamageInfo damage;     // handed over by the shooter
    Ref<GameObject> shooter;
    LayerMask hitMask{LayerMask::kAll};

    // What the shooter hands over when it spawns the copy: its blow and itself.
    void launch(const DamageInfo& blow, GameObject* from);
    bool spent() const { return spent_; }

    void start() override;
    void update() override;

private:
    bool isShooters(const GameObject* g) const;
    void finish();

    float age_ = 0.f;
    bool spent_ = false;
};

}  // namespace platform
