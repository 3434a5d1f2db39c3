#pragma once
// Small levels for the navigation tests. Floors are 0.5 m thick boxes with their top at y = 0;
// walls are 3 m high.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/nav/NavInputGeometry.h"
#include "platform/nav/NavMesh.h"

namespace navtest {

// A 30 x 30 m floor centred on the origin.
platform::NavInputGeometry openFloor();
// The open floor with a wall 12 m long and 1 m thick along z through the origin, so that
// (-5, 0, 0) and (5, 0, 0) see each other only around its ends at z = +-6.
platform::NavInputGeometry floorWithWall();
// Two rooms (x < 0 and x > 0, z in [-8, 8]) joined only by a 4 m doorway at x = 0, z in [-2, 2].
platform::NavInputGeometry twoRooms();

std::unique_ptr<platform::NavMesh> bake(const platform::NavInputGeometry& geometry);

}  // namespace navtest
