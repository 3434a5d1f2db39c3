#pragma once
// The volume of a carving obstacle, as the object is: the mesh grows it by the agent radius when
// it carves, so agents keep the same clearance from it as from walls.

#include <glm/vec3.hpp>

namespace platform {

struct NavObstacleShape {
    enum class Kind { Cylinder, Box };

    Kind kind = Kind::Box;
    // Cylinder: centre of its base. Box: its centre.
    glm::vec3 position{0.f};
    float radius = 0.5f;  // cylinder
    float height = 2.f;   // cylinder
    glm::vec3 halfExtents{0.5f};  // box
    float yaw = 0.f;  // box: rotation about y in radians

    static NavObstacleShape cylinder(const glm::vec3& base, float radius, float height) {
        NavObstacleShape shape;
        shape.kind = Kind::Cylinder;
        shape.position = base;
        shape.radius = radius;
        shape.height = height;
        return shape;
    }

    static NavObstacleShape box(const glm::vec3& center, const glm::vec3& halfExtents, float yaw = 0.f) {
        NavObstacleShape shape;
        shape.kind = Kind::Box;
        shape.position = center;
        shape.halfExtents = halfExtents;
        shape.yaw = yaw;
        return shape;
    }
};

}  // namespace platform
