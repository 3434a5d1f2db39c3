#pragma once
// A waypoint marker on the HUD: an icon and a text drawn over a target in the world, in the
// marker's colour. The level colours the marker of the current objective; iAmActivated and
// priorityValueStatic are the game's own additions for that.

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"

namespace platform {

class Camera;

class HudMarker : public Component {
public:
    Ref<Transform> target;  // empty: the marker's own object
    glm::vec3 offset{0.f, 0.f, 0.f};  // world-space lift above the target
    AssetRef icon;
    std::string text;
    Color color = Color::white();
    // Set when the marker's objective has become active.
    bool iAmActivated = false;

    // Shared by every marker: the index of the current objective's marker.
    static inline int priorityValueStatic = 0;

    glm::vec3 worldPosition() const;
    // Pixels on a screen of `screenSize` (origin lower-left, y up) as seen through `camera`;
    // empty when the point is behind the camera or on its near plane.
    std::optional<glm::vec2> screenPosition(const Camera& camera, const glm::vec2& screenSize) const;
};

}  // namespace platform
