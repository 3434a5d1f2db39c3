/*
 * Registers the renderer's fields and its dissolve method by name, lists the component while it is
 * enabled, and loads its model on demand. drawable() compares the current path with the last one
 * tried, so changing the path takes effect at the next call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(MeshRenderer, Component) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("model", &MeshRenderer::model);
    t.field("material", &MeshRenderer::material);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    t.method("SetDissolveAmount", &MeshRenderer::setDissolveAmount);
}

void MeshRenderer::onEnable() {
    // Checked on enabling only; a value assigned later is not tested until the next onEnable.
    if (int(mesh) < 0 || int(mesh) >= kPrimitiveMeshCount) {
        logError("MeshRenderer on '", gameObject()->name(), "': mesh ", int(mesh), " is no shape (0 to ",
                 kPrimitiveMeshCount - 1, "); it draws a box");
        mesh = PrimitiveMesh::Box;
    }
    // Called for its side effect: loading, and reporting a failure, happen now instead of at the
    // first draw.
    drawable();
    world().service<EnabledComponents<MeshRenderer>>().add(*this);
}

const ModelDrawable* MeshRenderer::drawable() const {
    if (model.path != loadedPath_) {
        // Recorded before loading, so a path that fails is not retried and logged again on every
        // call.
        loadedPath_ = model.path;
        drawable_.reset();
        if (!model.path.empty()) {
            std::string error;
            drawable_ = ModelDrawable::get(model.path, error);
            if (!drawable_)
                logError("MeshRenderer on '", gameObject()->name(), "': model: ", error, "; it draws its mesh instead");
        }
    }
    // drawable_ holds this renderer's share of the model, so do not keep the raw pointer across a
    // path change.
    return drawable_.get();
}

void MeshRenderer::onDisable() {
    if (auto* all = world().findService<EnabledComponents<MeshRenderer>>()) all->remove(*this);
}

}  // namespace platform
