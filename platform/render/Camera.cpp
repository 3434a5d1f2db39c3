/*
 * Registers the camera's fields by name, lists the camera among the world's enabled ones while it
 * is on, and converts screen points into rays and world points. Camera::main searches that list,
 * and screenToWorldPoint builds on screenPointToRay, so both conversions share one projection.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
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

CameraRay Camera::screenPointToRay(const glm::vec2& screenPoint, const glm::vec2& screenSize) const {
    const Transform& t = *transform();
    glm::vec2 ndc(0.f);
    float aspect = 1.f;
    if (screenSize.x > 0.f && screenSize.y > 0.f) {
        // Maps pixels to -1..1 with the centre at 0: on an 800 by 600 screen, (600, 300) gives
        // (0.5, 0) and an aspect of 1.33.
        ndc = screenPoint / screenSize * 2.f - 1.f;
        aspect = screenSize.x / screenSize.y;
    }
    const float tanY = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Left unnormalised so that its forward part stays 1. With a 90 degree field of view tanY is
    // 1, and the point above leans 0.5 * 1.33 = 0.67 to the right.
    const glm::vec3 through = t.forward() + t.right() * (ndc.x * tanY * aspect) + t.up() * (ndc.y * tanY);
    const glm::vec3 direction = glm::normalize(through);
    // Along `through` the near plane lies nearClipPlane ahead in view depth.
    return {t.position() + through * nearClipPlane, direction};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec2& screenPoint, float depth, const glm::vec2& screenSize) const {
    const CameraRay ray = screenPointToRay(screenPoint, screenSize);
    // The ray never leans 90 degrees off the view direction: the field of view is below 180.
    const float along = glm::dot(ray.direction, transform()->forward());
    // Dividing by the cosine turns view depth into length along the ray: at 60 degrees off axis,
    // depth 5 needs 10. Depth counts from the eye, so the ray's near-plane origin is not used.
    return transform()->position() + ray.direction * (depth / along);
}

void Camera::onEnable() { world().service<EnabledComponents<Camera>>().add(*this); }

void Camera::onDisable() {
    if (auto* cameras = world().findService<EnabledComponents<Camera>>()) cameras->remove(*this);
}

}  // namespace platform
