#include "platform/render/Camera.h"

#include "platform/core/Registration.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(Camera, Component) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("clearColor", &Camera::clearColor);
    t.field("depth", &Camera::depth);
}

Camera* Camera::main(const World& world) {
    const auto* cameras = world.findService<EnabledComponents<Camera>>();
    if (!cameras) return nullptr;
    for (const Ref<Camera>& ref : cameras->items()) {
        Camera* camera = ref.get();
        if (camera && camera->gameObject()->compareTag("MainCamera")) return camera;
    }
    return nullptr;
}

void Camera::onEnable() { world().service<EnabledComponents<Camera>>().add(*this); }

void Camera::onDisable() {
    if (auto* cameras = world().findService<EnabledComponents<Camera>>()) cameras->remove(*this);
}

}  // namespace platform
