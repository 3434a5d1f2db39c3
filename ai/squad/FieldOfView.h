#pragma once
// The view sensor: every 0.2 s it lists the target markers of the colliders on its target layers
// that lie within its radius, strictly inside its view cone, and with no obstacle on the straight
// line to them. Readers keep a reference to `visibleTargets` itself; a seen object without a
// marker is listed as an empty entry, once per collider it has on the target layers.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/squad/IAmZombie.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace gloam {

class FieldOfView : public platform::Component {
public:
    static constexpr float kRefreshSeconds = 0.2f;
    // Colliders looked at per refresh; any beyond are left out and reported once per sensor.
    static constexpr std::size_t kOverlapCapacity = 256;

    float viewRadius = 0.f;
    float viewAngle = 0.f;  // full opening of the cone, degrees
    platform::LayerMask targetMask;    // nothing until a scene says
    platform::LayerMask obstacleMask;
    std::vector<platform::Ref<IAmZombie>> visibleTargets;

    void start() override;
    void FindVisibleTargets();

private:
    platform::Routine findTargetsWithDelay();

    bool overflowReported_ = false;
};

}  // namespace gloam
