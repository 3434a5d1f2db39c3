#pragma once
// The rocket launcher: a firearm whose shot is a Rocket flying from the aim point rather than
// a ray. Its blast lands later, so the shot itself reports no hit.

#include "platform/packages/character/Firearm.h"

namespace platform {

class RocketLauncher : public Firearm {
public:
    float rocketSpeed = 30.f;
    float blastRadius = 5.f;
    int blastDamage = 100;

protected:
    bool discharge(const glm::vec3& origin, const glm::vec3& direction) override;
};

}  // namespace platform
