#pragma once
// Bakes the level's navigation mesh when it starts, from the solid static colliders (boxes and
// meshes without a rigid body) of its scene on the layers it names. The bake is cached on disk
// by a hash of that geometry, so a level loads its mesh without baking the second time. The mesh
// goes with the surface: once its scene is unloaded, no agent of the next level joins it.

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"

namespace platform {

class NavMeshSurface : public Component {
public:
    LayerMask layerMask{LayerMask::kAll};  // layers whose colliders are walkable geometry
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    void start() override;
    void onDestroy() override;
    void Bake();
    bool baked() const { return baked_; }

private:
    bool baked_ = false;
    int bake_ = 0;  // the service's number of this surface's bake
};

}  // namespace platform
