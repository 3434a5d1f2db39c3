#pragma once
// A path over the navigation mesh as its straightened corners, start and end included.

#include <vector>

#include <glm/vec3.hpp>

namespace platform {

enum class NavPathStatus {
    Complete,  // reaches the goal
    Partial,   // the goal cannot be reached: ends at the reachable point nearest to it
    Failed,    // start or goal is not near the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Failed;
    std::vector<glm::vec3> corners;

    // Sum of the corner-to-corner distances.
    float length() const;
};

const char* navPathStatusName(NavPathStatus status);

}  // namespace platform
