#pragma once
// An axis-aligned rectangle in canvas units: origin at the canvas's lower-left corner, y up.

#include <glm/glm.hpp>

namespace platform {

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges count as inside, so a point on the border of two widgets hits the one on top.
    bool contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace platform
