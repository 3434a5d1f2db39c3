#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAabbUtil2.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"

namespace platform {

using bullet::toBt;
using bullet::toGlm;

namespace {

constexpr int kMaxSlideIterations = 4;
constexpr int kMaxRecoverIterations = 4;
// Motion shorter than this is done with.
constexpr float kMinMotion = 1e-5f;
// Overlaps shallower than this are left alone: the skin gap absorbs them.
constexpr float kPenetrationSlop = 1e-3f;
// Room around a move's bounds when looking for what it may bump into.
constexpr float kCandidateMargin = 0.05f;
// Bodies one move usually considers: the floor, a wall and a crowd around it.
constexpr std::size_t kTypicalCandidates = 16;
// Sweeps stop up to about a centimetre early: a step this much above stepOffset still counts.
constexpr float kStepTolerance = 0.01f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The nearest surface the swept capsule runs into, ignoring surfaces it slides along or leaves.
class MoverSweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    explicit MoverSweepCallback(const btVector3& direction) : direction_(direction) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.length2() < 1e-12f) return m_closestHitFraction;
        normal.normalize();
        if (normal.dot(direction_) > -1e-4f) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        object_ = result.m_hitCollisionObject;
        normal_ = normal;
        point_ = result.m_hitPointLocal;  // world space for every shape pair Bullet sweeps
        return result.m_hitFraction;
    }

    const btVector3& normal() const { return normal_; }
    const btVector3& point() const { return point_; }
    const btCollisionObject* object() const { return object_; }

private:
    btVector3 direction_;
    const btCollisionObject* object_ = nullptr;
    btVector3 normal_{0.0f, 0.0f, 0.0f};
    btVector3 point_{0.0f, 0.0f, 0.0f};
};

// What the capsule can bump into: solid bodies on layers its own layer collides with. A body's
// layer bit is its proxy's group, so most bodies are turned away without touching them.
class CandidateCollector : public btBroadphaseAabbCallback {
public:
    CandidateCollector(const btCollisionObject* self, std::uint32_t layers, std::vector<const btBroadphaseProxy*>& out)
        : self_(self), layers_(layers), out_(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers_) == 0) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object != self_ && object->hasContactResponse()) out_.push_back(proxy);
        return true;
    }

private:
    const btCollisionObject* self_;
    std::uint32_t layers_;
    std::vector<const btBroadphaseProxy*>& out_;
};

// Sums, over the bodies the capsule overlaps, the push that takes it out of the deepest point.
class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    explicit PenetrationCallback(const btCollisionObject* probe) : probe_(probe) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const float depth = -point.getDistance();
        if (depth <= kPenetrationSlop) return 0.0f;
        const bool probeFirst = first->getCollisionObject() == probe_;
        const btCollisionObject* other = probeFirst ? second->getCollisionObject() : first->getCollisionObject();
        // The normal points from the second object towards the first.
        const btVector3 out = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        if (other != current_) {
            flush();
            current_ = other;
        }
        if (depth > deepest_) {
            deepest_ = depth;
            deepestPush_ = out * depth;
        }
        return 0.0f;
    }

    // The push out of a body measured without Bullet.
    void addPush(float depth, const btVector3& out) {
        flush();
        current_ = nullptr;
        if (depth > kPenetrationSlop) total_ += out * depth;
    }

    glm::vec3 push() {
        flush();
        return toGlm(total_);
    }

private:
    void flush() {
        total_ += deepestPush_;
        deepest_ = 0.0f;
        deepestPush_.setZero();
    }

    const btCollisionObject* probe_;
    const btCollisionObject* current_ = nullptr;
    float deepest_ = 0.0f;
    btVector3 deepestPush_{0.0f, 0.0f, 0.0f};
    btVector3 total_{0.0f, 0.0f, 0.0f};
};

CharacterMoverDesc sanitized(CharacterMoverDesc desc) {
    const auto fix = [&](float& value, float low, float high, float fallback, const char* name) {
        if (std::isfinite(value) && value >= low && value <= high) return;
        const float replacement = std::isfinite(value) ? std::clamp(value, low, high) : fallback;
        logWarning("CharacterMover (user id ", desc.userId, "): ", name, " ", value, " is outside ", low, "..", high,
                   "; using ", replacement);
        value = replacement;
    };
    fix(desc.radius, 0.01f, 100.0f, 0.5f, "radius");
    fix(desc.height, 0.0f, 1000.0f, 2.0f, "height");
    fix(desc.skinWidth, 0.0f, desc.radius, 0.08f, "skinWidth");
    fix(desc.stepOffset, 0.0f, std::max(desc.height, 2.0f * desc.radius), 0.3f, "stepOffset");
    fix(desc.slopeLimit, 0.0f, 90.0f, 45.0f, "slopeLimit");
    fix(desc.minMoveDistance, 0.0f, 1.0f, 0.001f, "minMoveDistance");
    if (!finite(desc.centre)) {
        logWarning("CharacterMover (user id ", desc.userId, "): centre is not finite; using the origin");
        desc.centre = glm::vec3(0.0f);
    }
    if (!LayerTable::isValid(desc.layer)) {
        logWarning("CharacterMover (user id ", desc.userId, "): layer ", desc.layer, " is outside 0..31; using 0");
        desc.layer = 0;
    }
    return desc;
}

}  // namespace

CharacterMover::CharacterMover(PhysicsWorld& world, const CharacterMoverDesc& desc, glm::vec3 position)
    : world_(world), desc_(sanitized(desc)), probe_(std::make_unique<btCollisionObject>()) {
    if (!finite(position)) {
        logWarning("CharacterMover (user id ", desc_.userId, "): start position is not finite; starting at the origin");
        position = glm::vec3(0.0f);
    }
    centre_ = position + desc_.centre;
    minWalkableY_ = std::cos(glm::radians(desc_.slopeLimit));
    BodyDesc body;
    body.shape = ShapeDesc::capsule(desc_.radius, desc_.height, desc_.centre);
    body.position = position;
    body.kind = BodyKind::Kinematic;
    body.layer = desc_.layer;
    body.userId = desc_.userId;
    body_ = world_.createBody(body);
    rebuildProbe();
    // Moves in a horde then do not grow the lists.
    candidates_.reserve(kTypicalCandidates);
    moveTouches_.reserve(kTypicalCandidates);
    touches_.reserve(kTypicalCandidates);
    world_.addMover(*this);
}

CharacterMover::~CharacterMover() {
    world_.removeMover(*this);
    if (world_.contains(body_)) world_.destroyBody(body_);
}

void CharacterMover::rebuildProbe() {
    capsule_ = std::make_unique<btCapsuleShape>(desc_.radius, 2.0f * halfSegment());
    probe_->setCollisionShape(capsule_.get());
}

const btCollisionObject* CharacterMover::ownObject() const {
    const BodyRecord* record = world_.bodies_.find(body_);
    return record ? record->body.get() : nullptr;
}

void CharacterMover::gatherCandidates(glm::vec3 displacement) {
    candidates_.clear();
    // Slides never go further than the motion; steps go up and down by at most the step height.
    const glm::vec3 reach = glm::abs(displacement) +
                            glm::vec3(0.0f, desc_.stepOffset, 0.0f) + glm::vec3(desc_.skinWidth + kCandidateMargin);
    btVector3 low;
    btVector3 high;
    capsule_->getAabb(btTransform(btQuaternion::getIdentity(), toBt(centre_)), low, high);
    CandidateCollector collector(ownObject(), world_.layers_.collisionMask(world_.layer(body_)), candidates_);
    world_.broadphase_->aabbTest(low - toBt(reach), high + toBt(reach), collector);
}

// Looks a skin width further than the motion, so a surface the motion would end closer to than
// the skin is found too.
CharacterMover::Hit CharacterMover::sweep(glm::vec3 motion) const {
    Hit hit;
    const float length = glm::length(motion);
    if (length < kMinMotion) return hit;
    const glm::vec3 direction = motion / length;
    const float reach = length + desc_.skinWidth;
    const btTransform from(btQuaternion::getIdentity(), toBt(centre_));
    const btTransform to(btQuaternion::getIdentity(), toBt(centre_ + direction * reach));
    btVector3 low;
    btVector3 high;
    btVector3 endLow;
    btVector3 endHigh;
    capsule_->getAabb(from, low, high);
    capsule_->getAabb(to, endLow, endHigh);
    low.setMin(endLow);
    high.setMax(endHigh);
    MoverSweepCallback callback(toBt(direction));
    const float half = halfSegment();
    std::optional<shapes::SweepHit> exact;
    for (const btBroadphaseProxy* proxy : candidates_) {
        if (!TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const BodyRecord* record = BodyRecord::of(object);
        if (record && shapes::sweepUprightCapsule(*record->shape, object->getWorldTransform(), from.getOrigin(), half,
                                                  desc_.radius, toBt(direction), reach, exact)) {
            const float fraction = exact ? exact->distance / reach : 1.0f;
            if (exact && fraction < callback.m_closestHitFraction) {
                btCollisionWorld::LocalConvexResult result(object, nullptr, exact->normal, exact->point, fraction);
                callback.addSingleResult(result, true);
            }
            continue;
        }
        btCollisionWorld::objectQuerySingle(capsule_.get(), from, to, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0.0f);
    }
    if (!callback.hasHit()) return hit;
    hit.hit = true;
    hit.distance = callback.m_closestHitFraction * reach;
    hit.normal = toGlm(callback.normal());
    hit.point = toGlm(callback.point());
    if (const BodyRecord* record = BodyRecord::of(callback.object())) hit.body = record->id;
    return hit;
}

// How far along `direction` (at most `length`) to go towards a hit so that the skin gap to the
// surface's plane stays.
float CharacterMover::advance(const Hit& hit, glm::vec3 direction, float length) const {
    if (!hit.hit) return length;
    const float approach = -glm::dot(direction, hit.normal);
    const float allowed = approach <= 0.0f ? hit.distance : hit.distance - desc_.skinWidth / approach;
    return std::clamp(allowed, 0.0f, length);
}

float CharacterMover::halfSegment() const { return 0.5f * std::max(0.0f, desc_.height - 2.0f * desc_.radius); }

float CharacterMover::feetToCentre() const { return std::max(0.5f * desc_.height, desc_.radius); }

bool CharacterMover::walkable(glm::vec3 normal) const { return normal.y >= minWalkableY_ - 1e-4f; }

// The capsule's round bottom meets the edge of a step or ledge at a slant; what counts is the
// surface just beyond the contact, away from the capsule's axis, if it is low enough to step on.
bool CharacterMover::standable(const Hit& hit, float highestStep) const {
    if (walkable(hit.normal)) return true;
    if (hit.point.y > highestStep) return false;
    glm::vec3 outward(hit.point.x - centre_.x, 0.0f, hit.point.z - centre_.z);
    const float length = glm::length(outward);
    if (length < 1e-3f) return false;
    constexpr float kReach = 0.01f;
    constexpr float kAbove = 0.05f;
    const glm::vec3 origin = hit.point + outward * (kReach / length) + glm::vec3(0.0f, kAbove, 0.0f);
    const std::optional<RayHit> below = world_.raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), 2.0f * kAbove,
                                                       world_.layers_.collisionMask(world_.layer(body_)), body_);
    return below && walkable(below->normal);
}

CollisionFlags CharacterMover::classify(glm::vec3 normal, Pass pass) const {
    switch (pass) {
        case Pass::Up: return CollisionFlags::Above;
        case Pass::Down: return CollisionFlags::Below;
        case Pass::Side:
            if (walkable(normal)) return CollisionFlags::Below;
            if (-normal.y >= minWalkableY_) return CollisionFlags::Above;
            return CollisionFlags::Sides;
    }
    return CollisionFlags::None;
}

// A hit that stopped or steered the capsule (it now sits about a skin width from it).
void CharacterMover::recordTouch(const Hit& hit, glm::vec3 direction, float moved) {
    if (!hit.body.valid()) return;
    Touch touch;
    touch.other = hit.body;
    touch.contact.point = hit.point;
    touch.contact.normal = hit.normal;
    touch.contact.separation = std::max(0.0f, (hit.distance - moved) * -glm::dot(direction, hit.normal));
    moveTouches_.push_back(touch);
}

// Touches gathered until a step adds to those of earlier moves: a frame without a fixed step
// must not lose a brief touch. Once a step has seen them, this move's touches replace them.
void CharacterMover::commitTouches(glm::vec3 displacement, float dt) {
    if (touchesReported_) {
        touches_.clear();
        touchesReported_ = false;
    }
    const bool timed = std::isfinite(dt) && dt > 0.0f;
    for (Touch& touch : moveTouches_) {
        touch.velocityKnown = timed;
        touch.velocity = timed ? displacement / dt : glm::vec3(0.0f);
        const bool known = std::any_of(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.other == touch.other; });
        if (!known) touches_.push_back(touch);
    }
}

// Moves along `motion`, and on each hit goes on along the surface (up to a few surfaces).
CollisionFlags CharacterMover::slide(glm::vec3 motion, Pass pass, float highestStep) {
    CollisionFlags flags = CollisionFlags::None;
    glm::vec3 remaining = motion;
    glm::vec3 firstPlane{0.0f};
    bool hadPlane = false;
    for (int i = 0; i < kMaxSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kMinMotion) break;
        const glm::vec3 direction = remaining / length;
        const Hit hit = sweep(remaining);
        const float moved = advance(hit, direction, length);
        centre_ += direction * moved;
        if (!hit.hit) break;
        recordTouch(hit, direction, moved);
        flags |= classify(hit.normal, pass);
        glm::vec3 plane = hit.normal;
        // Walking, a surface too steep to stand on is a wall, and so is anything higher than a
        // step: no climbing up along them.
        if (pass == Pass::Side && (!walkable(plane) || hit.point.y > highestStep)) {
            plane.y = 0.0f;
            if (glm::length(plane) < 1e-3f) break;
            plane = glm::normalize(plane);
        }
        glm::vec3 rest = direction * (length - moved);
        rest -= plane * glm::dot(rest, plane);
        if (hadPlane && glm::dot(rest, firstPlane) < 0.0f) {
            // Wedged between two surfaces: only their crease is left.
            glm::vec3 crease = glm::cross(firstPlane, plane);
            const float creaseLength = glm::length(crease);
            if (creaseLength < 1e-4f) break;
            crease /= creaseLength;
            rest = crease * glm::dot(rest, crease);
        }
        if (glm::dot(rest, motion) <= 0.0f) break;
        firstPlane = plane;
        hadPlane = true;
        remaining = rest;
    }
    return flags;
}

CharacterMover::Attempt CharacterMover::moveOnce(glm::vec3 displacement, bool wasGrounded, bool allowStep) {
    Attempt attempt;
    const float startY = centre_.y;
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const bool walking = glm::length(horizontal) > kMinMotion;
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);

    // Up: the upward part of the motion, plus the step height so low obstacles pass underneath.
    const float stepUp = allowStep && wasGrounded && walking ? desc_.stepOffset : 0.0f;
    // Standing, the feet are a skin width above the ground.
    const float highestStep = centre_.y - feetToCentre() - desc_.skinWidth + desc_.stepOffset + kStepTolerance;
    attempt.stepped = stepUp > 0.0f;
    float stepped = 0.0f;
    if (rise + stepUp > kMinMotion) {
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        const Hit hit = sweep(up * (rise + stepUp));
        const float moved = advance(hit, up, rise + stepUp);
        centre_.y += moved;
        // Only the real rise can be stopped by a ceiling; the step height is a probe.
        if (hit.hit && moved < rise) {
            attempt.flags |= CollisionFlags::Above;
            recordTouch(hit, up, moved);
        }
        stepped = std::max(0.0f, moved - rise);
    }

    if (walking) {
        const CollisionFlags side = slide(horizontal, Pass::Side, highestStep);
        attempt.sideBlocked = hasFlag(side, CollisionFlags::Sides) || hasFlag(side, CollisionFlags::Above);
        attempt.flags |= side;
    }

    // Down: undo the step, fall, and when on the ground already, follow it down slopes and steps.
    const float need = stepped + fall;
    const float snap = wasGrounded && displacement.y <= 0.0f ? desc_.stepOffset : 0.0f;
    if (need + snap > kMinMotion) {
        const glm::vec3 down(0.0f, -1.0f, 0.0f);
        const Hit hit = sweep(down * (need + snap));
        const float moved = advance(hit, down, need + snap);
        const bool stand = hit.hit && standable(hit, highestStep);
        if (hit.hit && (moved <= need || stand)) {
            centre_.y -= moved;
            attempt.flags |= CollisionFlags::Below;
            recordTouch(hit, down, moved);
            const bool climbed = centre_.y > startY + 1e-4f;
            attempt.overclimbed = climbed && (!stand || hit.point.y > highestStep);
            if (!stand) {
                // Too steep to stand on: the rest of the fall slides down along it.
                glm::vec3 rest = down * std::max(0.0f, need - moved);
                rest -= hit.normal * glm::dot(rest, hit.normal);
                slide(rest, Pass::Down, highestStep);
            }
        } else {
            centre_.y -= need;
        }
    }
    return attempt;
}

// Only the move's candidates can hold the capsule (they reach past its bounds); after a push
// they are gathered again around the new place. Other characters are upright capsules, solved
// in closed form here and in sweep(); the rest goes through Bullet.
void CharacterMover::recoverFromPenetration(glm::vec3 displacement) {
    for (int i = 0; i < kMaxRecoverIterations; ++i) {
        const btTransform at(btQuaternion::getIdentity(), toBt(centre_));
        probe_->setWorldTransform(at);
        btVector3 low;
        btVector3 high;
        capsule_->getAabb(at, low, high);
        PenetrationCallback callback(probe_.get());
        for (const btBroadphaseProxy* proxy : candidates_) {
            if (!TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const BodyRecord* record = BodyRecord::of(object);
            float depth = 0.0f;
            btVector3 out;
            if (record && shapes::penetrateUprightCapsule(*record->shape, object->getWorldTransform(), at.getOrigin(),
                                                          halfSegment(), desc_.radius, depth, out)) {
                callback.addPush(depth, out);
            } else {
                world_.world_->contactPairTest(probe_.get(), object, callback);
            }
        }
        const glm::vec3 push = callback.push();
        if (glm::length(push) < kPenetrationSlop) break;
        centre_ += push;
        gatherCandidates(displacement);
    }
}

CollisionFlags CharacterMover::move(glm::vec3 displacement, float dt) {
    if (!enabled_ || !world_.contains(body_)) {
        if (!warnedDisabled_) {
            logWarning("CharacterMover::move (user id ", desc_.userId, "): the mover is disabled; it does not move");
            warnedDisabled_ = true;
        }
        return flags_;
    }
    if (!finite(displacement)) {
        logWarning("CharacterMover::move (user id ", desc_.userId, "): displacement is not finite; no move");
        return flags_;
    }
    if (glm::length(displacement) < desc_.minMoveDistance) return flags_;

    const glm::vec3 start = centre_;
    moveTouches_.clear();
    gatherCandidates(displacement);
    recoverFromPenetration(displacement);
    const glm::vec3 recovered = centre_;
    const bool wasGrounded = isGrounded();
    Attempt attempt = moveOnce(displacement, wasGrounded, true);
    const std::size_t steppedTouches = moveTouches_.size();
    if (attempt.stepped && (attempt.overclimbed || attempt.sideBlocked)) {
        // Stepping up can lead onto a slope too steep to stand on or a ledge too high to step on,
        // or into the edge of a low ceiling that the capsule would pass under: try again without
        // the step and keep the better walk.
        const glm::vec3 withStep = centre_;
        centre_ = recovered;
        const Attempt flat = moveOnce(displacement, wasGrounded, false);
        const glm::vec3 heading = glm::normalize(glm::vec3(displacement.x, 0.0f, displacement.z));
        const float stepGain = glm::dot(withStep - recovered, heading);
        const float flatGain = glm::dot(centre_ - recovered, heading);
        const auto flatTouches = moveTouches_.begin() + std::ptrdiff_t(steppedTouches);
        if (attempt.overclimbed || flatGain > stepGain + 1e-4f) {
            attempt = flat;
            moveTouches_.erase(moveTouches_.begin(), flatTouches);
        } else {
            centre_ = withStep;
            moveTouches_.erase(flatTouches, moveTouches_.end());
        }
    }
    flags_ = attempt.flags;
    commitTouches(displacement, dt);
    lastMotion_ = centre_ - start;
    world_.setTransform(body_, position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return flags_;
}

void CharacterMover::setPosition(glm::vec3 position) {
    if (!finite(position)) {
        logWarning("CharacterMover::setPosition (user id ", desc_.userId, "): position is not finite; not moved");
        return;
    }
    centre_ = position + desc_.centre;
    flags_ = CollisionFlags::None;
    lastMotion_ = glm::vec3(0.0f);
    touches_.clear();
    if (world_.contains(body_)) world_.setTransform(body_, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

bool CharacterMover::setCapsule(float radius, float height, glm::vec3 centre) {
    CharacterMoverDesc next = desc_;
    next.radius = radius;
    next.height = height;
    next.centre = centre;
    next = sanitized(next);
    if (!world_.setShape(body_, ShapeDesc::capsule(next.radius, next.height, next.centre))) return false;
    const glm::vec3 feet = position();
    desc_ = next;
    centre_ = feet + desc_.centre;
    rebuildProbe();
    return true;
}

void CharacterMover::setStepOffset(float stepOffset) {
    CharacterMoverDesc next = desc_;
    next.stepOffset = stepOffset;
    desc_ = sanitized(next);
}

void CharacterMover::setSlopeLimit(float degrees) {
    CharacterMoverDesc next = desc_;
    next.slopeLimit = degrees;
    desc_ = sanitized(next);
    minWalkableY_ = std::cos(glm::radians(desc_.slopeLimit));
}

void CharacterMover::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) touches_.clear();
    if (enabled) warnedDisabled_ = false;
    if (world_.contains(body_)) world_.setEnabled(body_, enabled);
}

}  // namespace platform
