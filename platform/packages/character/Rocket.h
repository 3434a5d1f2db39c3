#pragma once
// A rocket in flight. Each frame it sweeps a ray over the distance it covers; at the first
// collider it meets, or at the end of its range, it explodes: every collider within
// blastRadius receives "OnBlast" by name with blastDamage (DamageReceiver and the enemies'
// body-part relays answer it), and the rocket is removed.

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"

namespace platform {

class Rocket : public Component {
public:
    glm::vec3 direction{0.f, 0.f, 1.f};
    float speed = 30.f;
    float maxDistance = 100.f;
    float blastRadius = 5.f;
    int blastDamage = 100;
    LayerMask hitMask{LayerMask::kAll};

    bool exploded() const { return exploded_; }

    void update() override;

private:
    void explode(const glm::vec3& at);

    float travelled_ = 0.f;
    bool exploded_ = false;
};

}  // namespace platform
