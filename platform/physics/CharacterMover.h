#pragma once
// A walking character's collider: a kinematic capsule moved by sweeps rather than by forces. move()
// slides along walls, climbs steps up to stepOffset and slopes up to slopeLimit, and keeps to the
// ground when walking down slopes and steps. It keeps a gap of skinWidth to what it touches.
//
// The capsule is a body of the PhysicsWorld on the mover's layer, so rays, overlaps and triggers see
// it. It collides with the layers its layer collides with, never with triggers. Destroy the mover
// before its world.
//
// The skin gap keeps Bullet from ever seeing a contact, so what the sweeps of a move hit (the
// surfaces behind its collision flags) are the mover's touches: the world's next steps report them
// as collisions, until a later move no longer touches them.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyId.h"
#include "platform/physics/PhysicsEvents.h"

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
    // allows and returns what the capsule touched on the way. With the frame time `dt`, touches
    // report displacement / dt as the capsule's velocity at impact; without, the body's motion
    // over the step, which is short when a move stops at a wall.
    CollisionFlags move(glm::vec3 displacement, float dt = 0.0f);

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

    struct Touch {
        BodyId other;
        ContactPoint contact;  // normal from the other body towards the capsule
        bool velocityKnown = false;
        glm::vec3 velocity{0.0f};  // the capsule's, when the move that touched knew its frame time
    };
    // What the moves since the world's last step touched, one entry per body; after a step, what
    // the last move touched until the next move.
    const std::vector<Touch>& touches() const { return touches_; }

private:
    friend class PhysicsWorld;

    struct Hit {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
        BodyId body;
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
    void recordTouch(const Hit& hit, glm::vec3 direction, float moved);
    void commitTouches(glm::vec3 displacement, float dt);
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
    // This move's hits, those of an attempt it gives up included.
    std::vector<Touch> moveTouches_;
    std::vector<Touch> touches_;
    // The world reported touches_ in a step: the next move starts them afresh.
    bool touchesReported_ = false;
};

}  // namespace platform
