#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(MeshRenderer, Component) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("receiveShadows", &MeshRenderer::receiveShadows);
    t.method("SetDissolveAmount", &MeshRenderer::setDissolveAmount);
}

void MeshRenderer::onEnable() {
    if (int(mesh) < 0 || int(mesh) >= kPrimitiveMeshCount) {
        logError("MeshRenderer on '", gameObject()->name(), "': mesh ", int(mesh), " is no shape (0 to ",
                 kPrimitiveMeshCount - 1, "); it draws a box");
        mesh = PrimitiveMesh::Box;
    }
    world().service<EnabledComponents<MeshRenderer>>().add(*this);
}

void MeshRenderer::onDisable() {
    if (auto* all = world().findService<EnabledComponents<MeshRenderer>>()) all->remove(*this);
}

}  // namespace platform
