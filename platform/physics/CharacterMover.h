#pragma once
// A walking character's collider: a kinematic capsule moved by sweeps rather than by forces. move()
// slides along walls, climbs steps up to stepOffset and slopes up to slopeLimit, and keeps to the
// ground when walking down slopes and steps. It keeps a gap of skinWidth to what it touches.
//
// The capsule is a body of the PhysicsWorld on the mover's layer, so rays, overlaps and triggers see
// it. It collides with the layers its layer collides with, never with triggers. Destroy the mover
// before its world.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyId.h"

struct btBroadphaseProxy;
class btCapsuleShape;
class btCollisionObject;

namespace platform {

class PhysicsWorld;

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool hasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(flag)) != 0;
}

struct CharacterMoverDesc {
    float radius = 0.5f;
    float height = 2.0f;        // end to end, caps included
    glm::vec3 centre{0.0f};     // capsule centre relative to the mover's position
    float stepOffset = 0.3f;    // highest step climbed without jumping
    float slopeLimit = 45.0f;   // degrees; steeper surfaces are walls
    float skinWidth = 0.08f;    // gap kept to what the capsule touches
    float minMoveDistance = 0.001f;  // shorter moves are ignored
    int layer = 0;
    std::uint64_t userId = 0;
};

class CharacterMover {
public:
    CharacterMover(PhysicsWorld& world, const CharacterMoverDesc& desc, glm::vec3 position);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    // Moves by `displacement` (metres, this frame's motion including gravity) as far as the world
    // allows and returns what the capsule touched on the way.
    CollisionFlags move(glm::vec3 displacement);

    bool isGrounded() const { return hasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // How far the last move() really went.
    glm::vec3 lastMotion() const { return lastMotion_; }

    glm::vec3 position() const { return centre_ - desc_.centre; }
    // Teleports; the next move starts in the air.
    void setPosition(glm::vec3 position);
    bool setCapsule(float radius, float height, glm::vec3 centre);
    void setStepOffset(float stepOffset);
    void setSlopeLimit(float degrees);
    const CharacterMoverDesc& settings() const { return desc_; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    BodyId body() const { return body_; }

private:
    struct Hit {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    struct Attempt {
        CollisionFlags flags = CollisionFlags::None;
        bool stepped = false;       // went up by the step height first
        bool sideBlocked = false;   // the horizontal part hit a wall or a ceiling
        bool overclimbed = false;   // ended higher, on a surface too steep or too high to step on
    };
    enum class Pass { Up, Side, Down };

    void gatherCandidates(glm::vec3 displacement);
    Hit sweep(glm::vec3 motion) const;
    float advance(const Hit& hit, glm::vec3 direction, float length) const;
    // Half the straight part of the capsule.
    float halfSegment() const;
    float feetToCentre() const;
    CollisionFlags classify(glm::vec3 normal, Pass pass) const;
    bool walkable(glm::vec3 normal) const;
    bool standable(const Hit& hit, float highestStep) const;
    CollisionFlags slide(glm::vec3 motion, Pass pass, float highestStep);
    Attempt moveOnce(glm::vec3 displacement, bool wasGrounded, bool allowStep);
    void recoverFromPenetration(glm::vec3 displacement);
    const btCollisionObject* ownObject() const;
    void rebuildProbe();

    PhysicsWorld& world_;
    CharacterMoverDesc desc_;
    BodyId body_;
    glm::vec3 centre_{0.0f};
    glm::vec3 lastMotion_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
    bool enabled_ = true;
    bool warnedDisabled_ = false;
    float minWalkableY_ = 0.0f;
    std::unique_ptr<btCapsuleShape> capsule_;
    std::unique_ptr<btCollisionObject> probe_;
    // What this move may bump into, found once per move so each sweep skips the broadphase.
    std::vector<const btBroadphaseProxy*> candidates_;
};

}  // namespace platform
