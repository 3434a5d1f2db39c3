#pragma once
// The answer of a walk along the mesh surface from a point toward another.

#include <glm/vec3.hpp>

namespace platform {

struct NavRaycastHit {
    bool hit = false;        // an edge of the mesh stops the walk before the end point
    bool valid = false;      // false when the start is not near the mesh
    glm::vec3 position{0.f}; // where the walk stops (the end point when nothing is hit)
    glm::vec3 normal{0.f};   // of the edge that was hit
    float fraction = 1.f;    // of the way from start to end
};

}  // namespace platform
