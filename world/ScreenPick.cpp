/*
 * Converts a screen point to a ray and returns the object physics reports for it. OnTouchDown and
 * TouchButton both use it to find what a finger landed on.
 */
#include "world/ScreenPick.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsService.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiService.h"

namespace gloam {

using namespace platform;

GameObject* pickAtScreenPoint(World& world, const glm::vec2& screenPoint) {
    const Camera* camera = Camera::main(world);
    if (!camera) {
        logWarning("touch at (", screenPoint.x, ", ", screenPoint.y,
                   "): no enabled camera tagged \"MainCamera\"; the tap reaches no object");
        return nullptr;
    }
    const CameraRay ray = camera->screenPointToRay(screenPoint, world.service<UiService>().screenSize());
    RaycastHit hit;
    // Because triggers count as hits, a trigger volume in front of an object takes the tap instead
    // of it.
    if (!world.service<PhysicsService>().raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                                                  hit, LayerTable::kAllLayers, TriggerQuery::Collide))
        return nullptr;
    return hit.gameObject;
}

}  // namespace gloam
