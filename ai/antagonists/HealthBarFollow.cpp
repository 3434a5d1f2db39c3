/*
 * Projects a world point through the main camera by hand, first into view space, then to
 * normalised coordinates from -1 to 1, then to pixels, and puts the bar's pivot at the matching
 * canvas point.
 */
#include "ai/antagonists/HealthBarFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiService.h"

namespace gloam {

using namespace platform;

void HealthBarFollow::follow(World& world, Slider& bar, const glm::vec3& worldPoint) {
    const Camera* camera = Camera::main(world);
    RectTransform* rect = bar.gameObject()->getComponent<RectTransform>();
    if (!camera || !rect) return;
    const Canvas* canvas = rect->canvas();
    if (!canvas) return;

    // The renderer's view: x right, y up, z along the camera's forward.
    const Transform& eye = *camera->transform();
    // For a unit quaternion the conjugate is the inverse, hence the normalize.
    const glm::vec3 local = glm::conjugate(glm::normalize(eye.rotation())) * (worldPoint - eye.position());
    const glm::vec2 screen = world.service<UiService>().screenSize();
    // Keeps the divisions below from a zero depth or height, and rejects points behind the camera,
    // which would project mirrored.
    bool onScreen = local.z >= std::max(camera->nearClipPlane, 0.01f) && screen.x > 0.f && screen.y > 0.f;
    glm::vec2 ndc{0.f};
    if (onScreen) {
        const float halfHeight = std::tan(std::clamp(camera->fieldOfView, 1.f, 179.f) * kDegToRad * 0.5f);
        // With a 90 degree field of view at 1920 by 1080, local (1, 1, 4) gives (0.14, 0.25),
        // which is pixel (1095, 675).
        ndc = {local.x / (local.z * halfHeight * screen.x / screen.y), local.y / (local.z * halfHeight)};
        onScreen = std::abs(ndc.x) <= 1.f && std::abs(ndc.y) <= 1.f;
    }
    if (bar.gameObject()->activeSelf() != onScreen) bar.gameObject()->setActive(onScreen);
    if (onScreen) rect->setPivotPosition(canvas->screenToCanvas((ndc + 1.f) * 0.5f * screen));
}

}  // namespace gloam
