/*
 * Carries poses and layers from colliders into the physics world, and brings poses, events and
 * query hits back to them. A fixed step pushes what changed, steps the world, writes dynamic
 * bodies back to their transforms and then calls the components' hooks. Raycasts and overlaps run
 * the same push first, so they see moves made since the last step. The physics side names a
 * collider by a user id, which is resolved again whenever a result comes back and may give null.
 */
#include "platform/physics/PhysicsService.h"

#include "platform/core/Registration.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

PhysicsService::PhysicsService(World& world) : world_(world) {}

PhysicsService::~PhysicsService() = default;

void PhysicsService::shutdown(World&) {
    // Marks the colliders as unlisted, so a later remove returns early instead of indexing the
    // emptied list.
    for (Collider* c : colliders_) c->serviceIndex_ = -1;
    colliders_.clear();
}

int PhysicsService::nameToLayer(std::string_view name) const { return physics_.layers().find(name); }

// Null when the id resolves to no object, or to one that is not a Collider.
Collider* PhysicsService::colliderOf(std::uint64_t userId) {
    return dynamic_cast<Collider*>(Object::resolve(Handle::fromKey(userId)));
}

void PhysicsService::add(Collider& c) {
    // The index doubles as the "is listed" flag, with -1 for no, so adding twice is harmless.
    if (c.serviceIndex_ >= 0) return;
    c.serviceIndex_ = int(colliders_.size());
    colliders_.push_back(&c);
    // Forces the next sync to walk the list even if the transform change count has not moved.
    newColliders_ = true;
}

void PhysicsService::remove(Collider& c) {
    if (c.serviceIndex_ < 0) return;
    Collider* last = colliders_.back();
    // The last collider takes the freed place: removing index 1 of four moves index 3 there. When
    // c is the last one, its index is rewritten here first, so the reset to -1 has to come at the
    // end.
    colliders_[std::size_t(c.serviceIndex_)] = last;
    last->serviceIndex_ = c.serviceIndex_;
    colliders_.pop_back();
    c.serviceIndex_ = -1;
}

void PhysicsService::syncBeforeStep() {
    // Every query syncs first: without a change anywhere since the last walk there is nothing to do.
    const std::uint64_t changes = Transform::changes();
    if (changes == syncedChanges_ && !newColliders_) return;
    syncedChanges_ = changes;
    newColliders_ = false;
    // A ghost is met by nothing, so where its body lies does not matter until it stops being one
    // (Collider::setGhost brings it up then): a crowd's animated ragdoll bones cost no sync.
    for (Collider* c : colliders_)
        if (c->body_.valid() && !c->ghost_) sync(*c);
}

void PhysicsService::sync(Collider& c) {
    Transform* t = c.transform();
    const glm::vec3 p = t->position();
    const glm::quat r = t->rotation();
    // Code moved the object since the last step (or the body wrote it): follow the transform.
    if (p != c.syncedPosition_ || r != c.syncedRotation_) {
        physics_.setTransform(c.body_, p, r);
        c.syncedPosition_ = p;
        c.syncedRotation_ = r;
    }
    const int layer = c.gameObject()->layer();
    if (layer != c.syncedLayer_) {
        physics_.setLayer(c.body_, layer);
        c.syncedLayer_ = layer;
    }
}

void PhysicsService::writeBackAfterStep() {
    for (Collider* c : colliders_) {
        // Only dynamic bodies are moved by the simulation; for other kinds the transform stays the
        // source of the pose.
        if (!c->body_.valid() || physics_.kind(c->body_) != BodyKind::Dynamic) continue;
        const BodyTransform bt = physics_.transform(c->body_);
        c->transform()->setPositionAndRotation(bt.position, bt.rotation);
        // Read back from the transform rather than copied from the body, because sync compares
        // exactly. Any rounding in the transform would otherwise look like a move and set the
        // body's pose again.
        c->syncedPosition_ = c->transform()->position();
        c->syncedRotation_ = c->transform()->rotation();
    }
}

namespace {

// A callback goes to every component of the object with the hook, enabled or not, as long as
// the object is active.
template <class F>
void toComponents(Collider* side, std::uint32_t hook, F&& call) {
    if (!side) return;
    GameObject* g = side->gameObject();
    if (!g->activeInHierarchy()) return;
    // A callback may change the component list, so the loop goes by index and reads the size
    // afresh each round instead of holding iterators across calls.
    for (std::size_t i = 0; i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        if (c->hooks() & hook) call(*c);
    }
}

// The event is told from a's side. For b the velocity and normals are negated, so each side gets
// its own velocity minus the other's and normals pointing towards itself: a moving at 3 along x
// into a still b gives 3 for a and -3 for b.
Collision collisionFor(const CollisionEvent& e, Collider* other, bool sideA) {
    Collision col;
    col.collider = other;
    // The other collider may no longer resolve, for example on the exit of a destroyed body; the
    // receiver then gets null pointers.
    col.gameObject = other ? other->gameObject() : nullptr;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.contactCount;
    for (int i = 0; i < e.contactCount && i < 4; ++i) {
        const ContactPoint& p = e.contacts[std::size_t(i)];
        col.contacts[std::size_t(i)] = {p.point, sideA ? p.normal : -p.normal, p.separation};
    }
    return col;
}

}  // namespace

void PhysicsService::dispatchEvents() {
    // Only step() rewrites the events, and no callback steps: creating or destroying colliders
    // changes nothing here until the next step.
    const PhysicsEvents& events = physics_.events();
    for (const TriggerEvent& e : events.triggers) {
        Collider* trigger = colliderOf(e.triggerUserId);
        Collider* other = colliderOf(e.otherUserId);
        const std::uint32_t hook = e.phase == ContactPhase::Enter  ? HookTriggerEnter
                                   : e.phase == ContactPhase::Stay ? HookTriggerStay
                                                                   : HookTriggerExit;
        // The hook chosen from the phase both filters the components and picks the method to call.
        // `about` can be null when the other side no longer resolves.
        auto send = [&](Collider* to, Collider* about) {
            toComponents(to, hook, [&](Component& c) {
                if (hook == HookTriggerEnter) c.onTriggerEnter(about);
                else if (hook == HookTriggerStay) c.onTriggerStay(about);
                else c.onTriggerExit(about);
            });
        };
        send(trigger, other);
        send(other, trigger);
    }
    for (const CollisionEvent& e : events.collisions) {
        Collider* a = colliderOf(e.userIdA);
        Collider* b = colliderOf(e.userIdB);
        const bool enter = e.phase == ContactPhase::Enter;
        // The tracker sends no stay for collisions, so whatever is not an enter is an exit.
        const std::uint32_t hook = enter ? HookCollisionEnter : HookCollisionExit;
        const Collision forA = collisionFor(e, b, true);
        const Collision forB = collisionFor(e, a, false);
        toComponents(a, hook, [&](Component& c) { enter ? c.onCollisionEnter(forA) : c.onCollisionExit(forA); });
        toComponents(b, hook, [&](Component& c) { enter ? c.onCollisionEnter(forB) : c.onCollisionExit(forB); });
    }
}

// The order matters: syncing first lets the step start from poses set by code, and writing back
// before dispatch lets callbacks read the poses after the step.
void PhysicsService::fixedStep(World&, float dt) {
    syncBeforeStep();
    physics_.step(dt);
    writeBackAfterStep();
    dispatchEvents();
}

// On a miss `hit` is left untouched. A hit whose user id resolves to no collider still returns
// true, with the point, normal and distance filled in but null object pointers.
bool PhysicsService::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                             std::uint32_t mask, TriggerQuery triggers) {
    syncBeforeStep();
    const std::optional<RayHit> r = physics_.raycast(origin, direction, maxDistance, mask, {}, triggers);
    if (!r) return false;
    hit.collider = colliderOf(r->userId);
    hit.gameObject = hit.collider ? hit.collider->gameObject() : nullptr;
    hit.transform = hit.collider ? hit.collider->transform() : nullptr;
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    hit.point = r->point;
    hit.normal = r->normal;
    hit.distance = r->distance;
    return true;
}

// Turns the segment into a unit direction and a length: from the origin to (0, 3, 4) gives (0,
// 0.6, 0.8) over 5. Points closer than 1e-6 report no hit, which avoids dividing by a length near
// zero. Triggers follow raycast's default.
bool PhysicsService::linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit, std::uint32_t mask) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-6f) return false;
    return raycast(from, d / len, len, hit, mask);
}

int PhysicsService::overlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> out, std::uint32_t mask,
                                  TriggerQuery triggers) {
    syncBeforeStep();
    // The scratch buffer only grows, so repeated queries reuse it. The span passed below is cut to
    // the size of `out`, which keeps the id count within the caller's room.
    if (scratch_.size() < out.size()) scratch_.resize(out.size());
    const int n = physics_.overlapSphere(centre, radius, mask, std::span<BodyId>(scratch_.data(), out.size()), triggers);
    int written = 0;
    for (int i = 0; i < n; ++i)
        if (Collider* c = colliderOf(physics_.userId(scratch_[std::size_t(i)]))) out[std::size_t(written++)] = c;
    // Bodies without a collider are skipped and the rest packed together, so 5 ids with one
    // unresolved return 4. Entries of `out` past the returned count are not written.
    return written;
}

}  // namespace platform
