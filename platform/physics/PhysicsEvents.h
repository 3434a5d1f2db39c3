#pragma once
// What changed in the touching pairs during the last PhysicsWorld::step. Bodies named here may
// already be destroyed (exit events of a destroyed body), so each side carries its user id too.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyId.h"

namespace platform {

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

const char* contactPhaseName(ContactPhase phase);

struct TriggerEvent {
    ContactPhase phase = ContactPhase::Enter;
    BodyId trigger;
    BodyId other;
    std::uint64_t triggerUserId = 0;
    std::uint64_t otherUserId = 0;
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, from b towards a
    float separation = 0.0f;  // negative when the shapes overlap
};

// Collisions have no stay phase: enter when a pair starts touching, exit when it stops.
struct CollisionEvent {
    static constexpr int kMaxContacts = 4;

    ContactPhase phase = ContactPhase::Enter;
    BodyId a;
    BodyId b;
    std::uint64_t userIdA = 0;
    std::uint64_t userIdB = 0;
    // Velocity of a minus velocity of b at the start of the step that made the contact.
    glm::vec3 relativeVelocity{0.0f};
    int contactCount = 0;  // 0 for exits
    std::array<ContactPoint, kMaxContacts> contacts{};
};

struct PhysicsEvents {
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;

    void clear() {
        triggers.clear();
        collisions.clear();
    }
};

}  // namespace platform
