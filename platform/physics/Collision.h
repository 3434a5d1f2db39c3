#pragma once
// What a component learns about a contact with another collider.

#include <array>

#include <glm/glm.hpp>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

struct CollisionContact {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // pointing from the other collider toward this one
    float separation = 0.f;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider; null once it was destroyed
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // its rigid body, if any
    glm::vec3 relativeVelocity{0.f};   // this collider's velocity minus the other's, at impact
    int contactCount = 0;
    std::array<CollisionContact, 4> contacts{};
};

}  // namespace platform
