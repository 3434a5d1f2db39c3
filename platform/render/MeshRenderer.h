#pragma once
// Draws a shape on its object with its own material: the walls, floors, props and stand-in
// bodies of a level. With a model (a .glb under content/) it draws that model's meshes where
// their nodes put them instead, their own colours tinted by the material. Switching it off hides
// the object without touching anything else.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Value.h"
#include "platform/render/Material.h"
#include "platform/render/ModelDrawable.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

class MeshRenderer : public Component {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    AssetRef model;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    // For scene events and delayed calls (a corpse fading out).
    void setDissolveAmount(float amount) { material.setFloat("_DissolveAmount", amount); }

    // The model to draw, loaded when first asked for after `model` changed; null without a
    // model or when it cannot be loaded (reported once, and the shape is drawn instead).
    const ModelDrawable* drawable() const;

    void onEnable() override;
    void onDisable() override;

private:
    mutable std::shared_ptr<const ModelDrawable> drawable_;
    mutable std::string loadedPath_;
};

}  // namespace platform
