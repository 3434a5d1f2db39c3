/*
 * Ties a component's fields and its object's transform to a body in the physics world for as long
 * as the component lives. The first enabling makes the body from shape(), which each collider type
 * supplies already scaled; disabling only switches that body off, and a later enabling switches
 * the same one back on. Destroying the component gives the body up. An invalid body_ means there
 * is no body, and the methods that reach for it test for that first.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GLOAM_COMPONENT(Collider, Component) {
    t.field("isTrigger", &Collider::isTrigger);
    t.field("center", &Collider::center);
}
GLOAM_COMPONENT(BoxCollider, Collider) { t.field("size", &BoxCollider::size); }
GLOAM_COMPONENT(SphereCollider, Collider) { t.field("radius", &SphereCollider::radius); }
GLOAM_COMPONENT(CapsuleCollider, Collider) {
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
}
GLOAM_COMPONENT(MeshCollider, Collider) {
    t.field("vertices", &MeshCollider::vertices);
    t.field("indices", &MeshCollider::indices);
}

namespace {
float maxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->getComponent<Rigidbody>(); }

// Scale has no place in the description because shape() has already applied it. On failure body_
// stays invalid, and the next onEnable() tries again.
void Collider::createBody(PhysicsService& physics) {
    BodyDesc d;
    d.shape = shape();
    d.position = transform()->position();
    d.rotation = transform()->rotation();
    d.layer = gameObject()->layer();
    d.trigger = isTrigger;
    d.collisionGroup = collisionGroup_;
    d.ghost = ghost_;
    d.userId = handle().key();
    // A disabled Rigidbody counts as none, so kind, mass and damping then keep the defaults of
    // BodyDesc.
    if (const Rigidbody* rb = attachedRigidbody(); rb && rb->enabled()) {
        d.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
        d.mass = rb->mass;
        d.useGravity = rb->useGravity;
        d.linearDamping = rb->drag;
        d.angularDamping = rb->angularDrag;
        d.continuousCollision = rb->continuousCollision;
    }
    body_ = physics.bodies().createBody(d);
    if (!body_.valid())
        logError(type().name, " on '", gameObject()->name(), "': its body could not be made; it has no collision");
}

void Collider::destroyBody(PhysicsService& physics) {
    if (body_.valid()) physics.bodies().destroyBody(body_);
    // Clearing the id makes a second call do nothing.
    body_ = {};
}

void Collider::setBodyEnabled(PhysicsService& physics, bool enabled) {
    if (body_.valid()) physics.bodies().setEnabled(body_, enabled);
}

void Collider::onEnable() {
    PhysicsService& physics = world().service<PhysicsService>();
    if (!body_.valid()) {
        createBody(physics);
        syncedPosition_ = transform()->position();
        syncedRotation_ = transform()->rotation();
        syncedLayer_ = gameObject()->layer();
    } else {
        setBodyEnabled(physics, true);
        // The object may have moved while the body was out of the world: make the next sync
        // place the body, whatever it compares against.
        syncedPosition_ = glm::vec3(std::numeric_limits<float>::quiet_NaN());
        syncedLayer_ = -1;
    }
    physics.add(*this);
}

// Keeps the body, so its id is still good after the next enabling. The service is looked up with
// findService() because it may be absent here, and then nothing is left to switch off.
void Collider::onDisable() {
    if (PhysicsService* physics = world().findService<PhysicsService>()) {
        setBodyEnabled(*physics, false);
        physics->remove(*this);
    }
}

void Collider::onDestroy() {
    if (PhysicsService* physics = world().findService<PhysicsService>()) {
        physics->remove(*this);
        destroyBody(*physics);
    }
}

// The group is stored even without a body, as createBody() hands it to whichever body is made
// later.
void Collider::setCollisionGroup(std::uint32_t group) {
    collisionGroup_ = group;
    if (!body_.valid()) return;
    if (PhysicsService* physics = world().findService<PhysicsService>()) physics->bodies().setCollisionGroup(body_, group);
}

void Collider::setGhost(bool ghost) {
    ghost_ = ghost;
    if (!body_.valid()) return;
    PhysicsService* physics = world().findService<PhysicsService>();
    if (!physics) return;
    physics->bodies().setGhost(body_, ghost);
    // A ghost's body is left where it was; it joins the world where its object is now.
    if (!ghost) physics->sync(*this);
}

// The new body has a new id, so ids taken from body() earlier must be fetched again. createBody()
// takes no enabled state, hence the switch-off for an inactive collider.
void Collider::rebuild() {
    PhysicsService* physics = world().findService<PhysicsService>();
    if (!physics || !body_.valid()) return;
    destroyBody(*physics);
    createBody(*physics);
    if (!isActiveAndEnabled()) setBodyEnabled(*physics, false);
}

// A mirrored object has negative scale, so the extents need abs() while the centre keeps its sign:
// size 2 and centre 1 at scale -3 give a half extent of 3 and a centre of -3.
ShapeDesc BoxCollider::shape() const {
    const glm::vec3 s = transform()->lossyScale();
    return ShapeDesc::box(glm::abs(0.5f * size * s), center * s);
}

// A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
ShapeDesc SphereCollider::shape() const {
    const glm::vec3 s = transform()->lossyScale();
    return ShapeDesc::sphere(radius * maxAbs(s), center * s);
}

ShapeDesc CapsuleCollider::shape() const {
    const glm::vec3 s = transform()->lossyScale();
    const float r = radius * std::max(std::abs(s.x), std::abs(s.z));
    // Height never drops below the two caps: radius 0.5 and height 2 at scale (2, 0.5, 1) give
    // radius 1 and height max(1, 2) = 2, a sphere.
    return ShapeDesc::capsule(r, std::max(height * std::abs(s.y), 2 * r), center * s);
}

ShapeDesc MeshCollider::shape() const {
    const glm::vec3 s = transform()->lossyScale();
    std::vector<glm::vec3> v;
    v.reserve(vertices.size());
    for (const glm::vec3& p : vertices) v.push_back(p * s);
    std::vector<std::uint32_t> idx;
    idx.reserve(indices.size());
    for (int i : indices) idx.push_back(std::uint32_t(std::max(i, 0)));
    return ShapeDesc::mesh(std::move(v), std::move(idx), center * s);
}

}  // namespace platform
