#pragma once
// The horde level: a 200 x 200 m floor with 40 walls, the navigation settings it is baked with,
// the zombies' spawn points and the player's circle. Both modes and the peer engine's run lay it
// out from these, so the numbers stay comparable.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavInputGeometry.h"
#include "platform/nav/NavMeshSettings.h"

namespace horde {

constexpr float kFrameTime = 1.f / 60.f;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kFeetHeight = 0.02f;

struct Box {
    glm::vec3 centre;
    glm::vec3 halfExtents;
};

Box floorBox();
std::vector<Box> wallBoxes();
// The static colliders as triangles, for the navigation bake.
platform::NavInputGeometry navGeometry();
platform::NavMeshSettings navSettings();
// The first `count` accepted spawn points, feet at kFeetHeight.
std::vector<glm::vec3> spawnPoints(int count);
// Where the player's feet are at `frame` (counted from 0, warm-up included).
glm::vec3 playerPosition(int frame);

}  // namespace horde
