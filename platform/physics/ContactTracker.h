#pragma once
// Turns the pairs touching after each step into enter / stay / exit events by comparing them with
// the pairs of the step before (internal to platform/physics). It only reads Bullet's manifolds
// after the step, so no game code ever runs inside a Bullet callback.
//
// A trigger pair touches while some contact point has no separation; a collision pair touches while
// Bullet keeps any contact point for it (closer than its contact breaking threshold, 2% of the
// smaller shape's size), which lets the enter event carry the velocity of the impact rather than
// what is left of it after the solver stopped the body.
//
// Character movers keep a skin gap that Bullet never closes: what their moves touched is added
// as collision pairs of the step, merged with Bullet's own contacts for the same pair.

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/PhysicsEvents.h"

class btDispatcher;
class btPersistentManifold;

namespace platform {

class ContactTracker {
public:
    void beginStep();
    // A trigger pair found by sweeping a teleported kinematic body counts as touching this step.
    void addSweptPair(const BodyRecord& first, const BodyRecord& second);
    // A collision pair a character mover's move touched; the contact's normal points towards the mover.
    // Its velocity, when known, stands for the body's over the step.
    void addMoverTouch(const BodyRecord& mover, const BodyRecord& other, const ContactPoint& contact,
                       const glm::vec3* moverVelocity);
    void finishStep(btDispatcher& dispatcher);

    const PhysicsEvents& events() const { return events_; }

private:
    struct Touch {
        BodyId a;  // a < b
        BodyId b;
        std::uint64_t userIdA = 0;
        std::uint64_t userIdB = 0;
        bool trigger = false;
        bool aIsTrigger = false;
        glm::vec3 relativeVelocity{0.0f};
        int contactCount = 0;
        std::array<ContactPoint, CollisionEvent::kMaxContacts> contacts{};
    };

    static Touch makeTouch(const BodyRecord& first, const BodyRecord& second, bool& swapped);
    void addManifold(const btPersistentManifold& manifold);
    void mergeDuplicates();
    void emit(ContactPhase phase, const Touch& touch);

    std::vector<Touch> previous_;
    std::vector<Touch> current_;
    PhysicsEvents events_;
};

}  // namespace platform
