/*
 * Gathers the pairs touching in a step and turns the difference from the step before into events.
 * After beginStep, swept pairs and mover touches are added to the current list as they are found;
 * finishStep adds Bullet's manifolds, then sorts and merges the list. Both lists are then ordered
 * by (a, b) with one entry per pair, so a single parallel walk finds the pairs that began, lasted
 * or ended. The merged list is kept as the baseline for the next step.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/BulletMath.h"

namespace platform {

namespace {

bool sameKey(BodyId a0, BodyId b0, BodyId a1, BodyId b1) { return a0 == a1 && b0 == b1; }

}  // namespace

// Must precede the step's add calls, whose entries it would otherwise wipe. previous_ is left
// alone because finishStep still has to compare against it.
void ContactTracker::beginStep() {
    events_.clear();
    current_.clear();
}

// Puts the lower id in a, so two bodies give the same key whichever order they are reported in.
// `swapped` tells the caller that a vector expressed for first against second must be negated
// before it is stored.
ContactTracker::Touch ContactTracker::makeTouch(const BodyRecord& first, const BodyRecord& second, bool& swapped) {
    swapped = second.id < first.id;
    const BodyRecord& a = swapped ? second : first;
    const BodyRecord& b = swapped ? first : second;
    Touch touch;
    touch.a = a.id;
    touch.b = b.id;
    touch.userIdA = a.userId;
    touch.userIdB = b.userId;
    touch.trigger = a.trigger || b.trigger;
    touch.aIsTrigger = a.trigger;
    // Taken after the ordering, so it is already a minus b and needs no sign change when swapped.
    touch.relativeVelocity = a.stepStartVelocity - b.stepStartVelocity;
    return touch;
}

void ContactTracker::addSweptPair(const BodyRecord& first, const BodyRecord& second) {
    bool swapped = false;
    current_.push_back(makeTouch(first, second, swapped));
}

void ContactTracker::addMoverTouch(const BodyRecord& mover, const BodyRecord& other, const ContactPoint& contact,
                                   const glm::vec3* moverVelocity) {
    bool swapped = false;
    Touch touch = makeTouch(mover, other, swapped);
    touch.contactCount = 1;
    touch.contacts[0] = contact;
    // Velocities are a's minus b's, contact normals point from b towards a.
    if (moverVelocity) {
        // Worked out as mover minus other, then negated if the mover became b: a mover at 5 along
        // x against a body at 1 gives 4 as a, -4 as b.
        const glm::vec3 relative = *moverVelocity - other.stepStartVelocity;
        touch.relativeVelocity = swapped ? -relative : relative;
    }
    // The contact arrives with its normal towards the mover; when the mover is b it has to be
    // turned to point towards a.
    if (swapped) touch.contacts[0].normal = -contact.normal;
    current_.push_back(touch);
}

void ContactTracker::addManifold(const btPersistentManifold& manifold) {
    const int count = manifold.getNumContacts();
    // A manifold can exist with no points left in it, and then the pair is not touching.
    if (count == 0) return;
    const BodyRecord* first = BodyRecord::of(manifold.getBody0());
    const BodyRecord* second = BodyRecord::of(manifold.getBody1());
    if (!first || !second) return;
    bool swapped = false;
    Touch touch = makeTouch(*first, *second, swapped);
    // Bullet also keeps points whose shapes are still slightly apart, so a trigger needs one point
    // at zero distance or below. Its contacts are not copied, since trigger events have no place
    // for them.
    if (touch.trigger) {
        bool inside = false;
        for (int i = 0; i < count && !inside; ++i) inside = manifold.getContactPoint(i).getDistance() <= 0.0f;
        if (!inside) return;
    } else {
        // Bullet's normal points from body 1 towards body 0, that is from second to first, so it
        // is flipped when the pair was swapped.
        const float side = swapped ? -1.0f : 1.0f;
        for (int i = 0; i < count && touch.contactCount < CollisionEvent::kMaxContacts; ++i) {
            const btManifoldPoint& point = manifold.getContactPoint(i);
            ContactPoint& out = touch.contacts[touch.contactCount++];
            out.point = bullet::toGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            out.normal = bullet::toGlm(point.m_normalWorldOnB) * side;
            out.separation = point.getDistance();
        }
    }
    current_.push_back(touch);
}

// Compound shapes give one manifold per child, and a swept pair may also touch: one entry per pair.
void ContactTracker::mergeDuplicates() {
    // Sorting brings equal pairs next to each other for the merge below, and finishStep's walk
    // depends on the same order.
    std::sort(current_.begin(), current_.end(),
              [](const Touch& l, const Touch& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < current_.size(); ++i) {
        // The first entry of a run keeps its velocity and flags; later ones only add contacts
        // until the limit. Entries of 3 and 2 contacts merge into one of 4, and the fifth is
        // dropped.
        if (kept > 0 && sameKey(current_[kept - 1].a, current_[kept - 1].b, current_[i].a, current_[i].b)) {
            Touch& into = current_[kept - 1];
            const Touch& from = current_[i];
            for (int c = 0; c < from.contactCount && into.contactCount < CollisionEvent::kMaxContacts; ++c) {
                into.contacts[into.contactCount++] = from.contacts[c];
            }
            continue;
        }
        if (kept != i) current_[kept] = current_[i];
        ++kept;
    }
    current_.resize(kept);
}

void ContactTracker::emit(ContactPhase phase, const Touch& touch) {
    if (touch.trigger) {
        TriggerEvent event;
        event.phase = phase;
        // When both bodies are triggers, a is reported as the trigger and b as the other, so the
        // pair yields one event.
        event.trigger = touch.aIsTrigger ? touch.a : touch.b;
        event.other = touch.aIsTrigger ? touch.b : touch.a;
        event.triggerUserId = touch.aIsTrigger ? touch.userIdA : touch.userIdB;
        event.otherUserId = touch.aIsTrigger ? touch.userIdB : touch.userIdA;
        events_.triggers.push_back(event);
        return;
    }
    if (phase == ContactPhase::Stay) return;
    CollisionEvent event;
    event.phase = phase;
    event.a = touch.a;
    event.b = touch.b;
    event.userIdA = touch.userIdA;
    event.userIdB = touch.userIdB;
    // Exits keep the event's defaults: no contacts and zero velocity.
    if (phase == ContactPhase::Enter) {
        event.relativeVelocity = touch.relativeVelocity;
        event.contactCount = touch.contactCount;
        event.contacts = touch.contacts;
    }
    events_.collisions.push_back(event);
}

void ContactTracker::finishStep(btDispatcher& dispatcher) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) addManifold(*dispatcher.getManifoldByIndexInternal(i));
    mergeDuplicates();

    // The smaller key at the two cursors is missing from the other list. With previous (1,2),
    // (2,3) and current (1,2), (1,4), the walk emits stay (1,2), enter (1,4), exit (2,3).
    std::size_t p = 0;
    std::size_t c = 0;
    while (p < previous_.size() || c < current_.size()) {
        if (c == current_.size()) {
            emit(ContactPhase::Exit, previous_[p++]);
        } else if (p == previous_.size()) {
            emit(ContactPhase::Enter, current_[c++]);
        } else {
            const Touch& before = previous_[p];
            const Touch& now = current_[c];
            if (sameKey(before.a, before.b, now.a, now.b)) {
                emit(ContactPhase::Stay, now);
                ++p;
                ++c;
            } else if (before.a < now.a || (before.a == now.a && before.b < now.b)) {
                emit(ContactPhase::Exit, before);
                ++p;
            } else {
                emit(ContactPhase::Enter, now);
                ++c;
            }
        }
    }
    std::swap(previous_, current_);
}

}  // namespace platform
