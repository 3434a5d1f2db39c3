#pragma once
// Triangles of a mesh as the renderer uploads them. Triangles wind counter-clockwise seen from
// the side their normals face, measured in world axes.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    glm::vec3 boundsMin{0.f};
    glm::vec3 boundsMax{0.f};
};

}  // namespace platform
