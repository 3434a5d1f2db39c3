/*
 * Names shape types and builds descriptions, each factory starting from the defaults and filling
 * in just the fields its type needs plus the centre. Sizes and indices are stored unchecked.
 */
#include "platform/physics/ShapeDesc.h"

#include <utility>

namespace platform {

const char* shapeTypeName(ShapeType type) {
    switch (type) {
        case ShapeType::Box: return "box";
        case ShapeType::Sphere: return "sphere";
        case ShapeType::Capsule: return "capsule";
        case ShapeType::Mesh: return "mesh";
    }
    // Reached only by a value outside the enum, such as a cast number.
    return "unknown";
}

ShapeDesc ShapeDesc::box(glm::vec3 halfExtents, glm::vec3 centre) {
    ShapeDesc desc;
    desc.type = ShapeType::Box;
    desc.halfExtents = halfExtents;
    desc.centre = centre;
    return desc;
}

ShapeDesc ShapeDesc::sphere(float radius, glm::vec3 centre) {
    ShapeDesc desc;
    desc.type = ShapeType::Sphere;
    desc.radius = radius;
    desc.centre = centre;
    return desc;
}

// The height includes both caps, so radius 0.5 and height 2 leave a straight part of 1.
ShapeDesc ShapeDesc::capsule(float radius, float height, glm::vec3 centre) {
    ShapeDesc desc;
    desc.type = ShapeType::Capsule;
    desc.radius = radius;
    desc.height = height;
    desc.centre = centre;
    return desc;
}

// Passing temporaries or moved vectors avoids copying the mesh data.
ShapeDesc ShapeDesc::mesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, glm::vec3 centre) {
    ShapeDesc desc;
    desc.type = ShapeType::Mesh;
    desc.vertices = std::move(vertices);
    desc.indices = std::move(indices);
    desc.centre = centre;
    return desc;
}

}  // namespace platform
