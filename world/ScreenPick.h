#pragma once
// What a finger on the screen points at in the 3D world: a ray from the main camera through the
// screen point, of unlimited length, against every layer, triggers included.

#include <glm/glm.hpp>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace gloam {

// The object of the first collider hit, or nullptr when the ray meets nothing or the scene has
// no main camera (logged once per call, since a tap then can reach nothing).
platform::GameObject* pickAtScreenPoint(platform::World& world, const glm::vec2& screenPoint);

}  // namespace gloam
