#pragma once
// The horde benchmark level: a 200 x 200 m floor with 40 walls, and the deterministic zombie
// spawns, as bench/horde lays them out.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavInputGeometry.h"

namespace navbench {

struct Wall {
    glm::vec3 center;
    glm::vec3 halfExtents;
};

std::vector<Wall> hordeWalls();
platform::NavInputGeometry hordeGeometry();
// The first `count` accepted spawn points (feet at y = 0.02).
std::vector<glm::vec3> hordeSpawns(int count);
// Where the player stands at frame `frame` (60 frames per second).
glm::vec3 playerAt(int frame);

}  // namespace navbench
