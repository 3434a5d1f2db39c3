#pragma once
// What a collider looks like, in the body's local frame. Sizes are metres; capsules stand along y.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

const char* shapeTypeName(ShapeType type);

struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule, end to end (caps included)
    glm::vec3 centre{0.0f};       // offset of the shape from the body's origin
    // Triangle mesh: three indices per triangle. Only static or kinematic bodies may use one.
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    static ShapeDesc box(glm::vec3 halfExtents, glm::vec3 centre = glm::vec3(0.0f));
    static ShapeDesc sphere(float radius, glm::vec3 centre = glm::vec3(0.0f));
    static ShapeDesc capsule(float radius, float height, glm::vec3 centre = glm::vec3(0.0f));
    static ShapeDesc mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                          glm::vec3 centre = glm::vec3(0.0f));
};

}  // namespace platform
