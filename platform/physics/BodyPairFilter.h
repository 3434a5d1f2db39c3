#pragma once
// Which bodies may touch (internal to platform/physics). Bullet asks it before it tracks a pair;
// the world asks it for pairs it finds by other means. A pair touches when its layers collide, it
// does not share a collision group, and:
// - with a trigger: the other is neither a trigger nor static;
// - without: at least one of them is dynamic (static and kinematic bodies never push each other).

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/LayerTable.h"

namespace platform {

class BodyPairFilter : public btOverlapFilterCallback {
public:
    explicit BodyPairFilter(const LayerTable& layers) : layers_(layers) {}

    bool allows(const BodyRecord& a, const BodyRecord& b) const;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const LayerTable& layers_;
};

}  // namespace platform
