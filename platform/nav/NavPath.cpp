/*
 * Measures a path along its corners and gives path statuses printable names.
 */
#include "platform/nav/NavPath.h"

#include <glm/geometric.hpp>

namespace platform {

// Starts at the second corner, so a path with no corners or just one has length 0.
float NavPath::length() const {
    float total = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

const char* navPathStatusName(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::Complete: return "complete";
        case NavPathStatus::Partial: return "partial";
        case NavPathStatus::Failed: return "failed";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace platform
