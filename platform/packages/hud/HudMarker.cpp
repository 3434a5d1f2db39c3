/*
 * Projects a marker's world point to screen pixels: the point is brought into the camera's space,
 * divided by its depth and the view's extent to reach -1 to 1, then scaled to the screen.
 */
#include "platform/packages/hud/HudMarker.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Math.h"
#include "platform/core/Registration.h"
#include "platform/render/Camera.h"

namespace platform {

GLOAM_COMPONENT(HudMarker, Component) {
    t.field("target", &HudMarker::target);
    t.field("offset", &HudMarker::offset);
    t.field("icon", &HudMarker::icon);
    t.field("text", &HudMarker::text);
    t.field("color", &HudMarker::color);
    t.field("iAmActivated", &HudMarker::iAmActivated);
}

glm::vec3 HudMarker::worldPosition() const {
    const Transform* anchor = target.get();
    if (!anchor) anchor = transform();
    return anchor->position() + offset;
}

std::optional<glm::vec2> HudMarker::screenPosition(const Camera& camera, const glm::vec2& screenSize) const {
    // The same view the renderer draws with: x right, y up, z along the camera's forward.
    const Transform& eye = *camera.transform();
    const glm::vec3 local = glm::conjugate(glm::normalize(eye.rotation())) * (worldPosition() - eye.position());
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    // Written as a negated comparison so that a NaN depth is rejected too; past it, the divisions
    // by local.z have a divisor of at least 0.01.
    if (!(local.z >= nearPlane)) return std::nullopt;
    const float halfHeight = std::tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * kDegToRad * 0.5f);
    const float aspect = screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
    const glm::vec2 ndc{local.x / (local.z * halfHeight * aspect), local.y / (local.z * halfHeight)};
    // On a 1920 x 1080 screen, ndc (0.5, 0) becomes (1440, 540). Points outside the view give
    // pixels off the screen and are not clamped.
    return (ndc + 1.f) * 0.5f * screenSize;
}

}  // namespace platform
