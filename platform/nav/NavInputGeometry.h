#pragma once
// The static triangles a navigation mesh is baked from: world-space vertices and three indices
// per triangle (a, b, c), wound so that (b - a) x (c - a) points out of the solid side.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

class NavInputGeometry {
public:
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    // An axis-aligned box, all six faces outward.
    void addBox(const glm::vec3& center, const glm::vec3& halfExtents);
    // Triangles whose indices refer to `meshVertices`.
    void addMesh(const std::vector<glm::vec3>& meshVertices, const std::vector<std::uint32_t>& meshIndices);

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Bounds of the referenced vertices; false when there is no triangle.
    bool bounds(glm::vec3& min, glm::vec3& max) const;
};

}  // namespace platform
