#pragma once
// Draws a shape on its object with its own material: the walls, floors, props and stand-in
// bodies of a level. Switching it off hides the object without touching anything else.

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    // For scene events and delayed calls (a corpse fading out).
    void setDissolveAmount(float amount) { material.setFloat("_DissolveAmount", amount); }

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
