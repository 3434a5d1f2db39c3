/*
 * Grows one shared triangle list by appending boxes and meshes, each time shifting the new indices
 * past the vertices already held.
 */
#include "platform/nav/NavInputGeometry.h"

#include <glm/common.hpp>

namespace platform {

void NavInputGeometry::addBox(const glm::vec3& center, const glm::vec3& halfExtents) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Corner 5 (binary 101) gets the signs (+1, -1, +1), so the index alone names the corner.
        const glm::vec3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        vertices.push_back(center + sign * halfExtents);
    }
    // Corner bits: x = 1, y = 2, z = 4; each face as two triangles wound outward.
    static const std::uint32_t faces[36] = {
        2, 6, 7, 2, 7, 3,  // +y
        0, 1, 5, 0, 5, 4,  // -y
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    for (std::uint32_t index : faces) indices.push_back(base + index);
}

void NavInputGeometry::addMesh(const std::vector<glm::vec3>& meshVertices,
                               const std::vector<std::uint32_t>& meshIndices) {
    // Taken before the insert: with 8 vertices held, incoming index 2 becomes 10.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    for (std::uint32_t index : meshIndices) indices.push_back(base + index);
}

// Indices past the end of `vertices` are skipped. When none is usable, `min` and `max` stay
// untouched, so read them only on true.
bool NavInputGeometry::bounds(glm::vec3& min, glm::vec3& max) const {
    bool any = false;
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) continue;
        const glm::vec3& v = vertices[index];
        min = any ? glm::min(min, v) : v;
        max = any ? glm::max(max, v) : v;
        any = true;
    }
    return any;
}

}  // namespace platform
