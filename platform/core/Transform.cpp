/*
 * Stores each object's pose relative to its parent and works out world values only when they are
 * read. Setters write local values and mark the transform and its descendants stale; getters go
 * through refresh(), which brings the parents up to date first and caches the result. World
 * setters convert to local values and then use the local setters, so staleness is handled in one
 * place. setParent() relinks the tree and can recompute the local pose so that the object stays
 * where it was.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace platform {

// The registered position, rotation and scale are the local values, not the world ones that
// position() and rotation() return.
struct TransformFields {
    static void describe(TypeBuilder<Transform>& t) {
        t.field("position", &Transform::localPosition_);
        t.field("rotation", &Transform::localRotation_);
        t.field("scale", &Transform::localScale_);
    }
};

GLOAM_COMPONENT(Transform, Component) { TransformFields::describe(t); }

void Transform::markDirty() {
    // Stands before the early return, so a change to an already stale transform is noted too.
    noteChange();
    // Invariant: below a stale transform everything is stale, so the walk can stop there.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::invalidate() {
    // With the flag cleared, markDirty() goes on to the children even if this transform was
    // already stale.
    dirty_ = false;
    markDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    const glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.f), localScale_);
    if (parent_) {
        // Keeps the rule markDirty() relies on: a fresh transform has no stale parent.
        parent_->refresh();
        world_ = parent_->world_ * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // A plain product per axis: skew from a rotated child under an unevenly scaled parent
        // shows only in world_.
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

const glm::mat4& Transform::localToWorld() const {
    refresh();
    return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}
glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(eulerToQuat(d)); }

glm::vec3 Transform::position() const {
    refresh();
    return glm::vec3(world_[3]);
}
glm::quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}
glm::vec3 Transform::lossyScale() const {
    refresh();
    return lossyScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    // Under an unrotated parent at x = 10 with scale 2, a world x of 14 becomes a local x of 2.
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.f)) : p);
}
void Transform::setRotation(const glm::quat& r) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    setPosition(p);
    setRotation(r);
}
glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(eulerToQuat(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
void Transform::setForward(const glm::vec3& f) { setRotation(lookRotation(f)); }

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 d = target - position();
    // Too close to give a direction, so the rotation is left as it is.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

void Transform::translate(const glm::vec3& d, Space space) {
    // transformDirection() turns but does not scale, so (0, 0, 2) moves two world units whatever
    // the object's scale.
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = eulerToQuat(eulerDegrees);
    // The factor on the right turns about the object's own axes, the one on the left about the
    // world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
    // Swings the offset from the point: around the origin, 90 degrees about y takes (1, 0, 0) to
    // (0, 0, -1). The same turn is then given to the rotation.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.f)); }
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocal() * glm::vec4(p, 1.f)); }
glm::vec3 Transform::transformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
// A w of 0 leaves out the translation but keeps the scale, unlike transformDirection().
glm::vec3 Transform::transformVector(const glm::vec3& v) const { return glm::vec3(localToWorld() * glm::vec4(v, 0.f)); }
glm::vec3 Transform::inverseTransformVector(const glm::vec3& v) const { return glm::vec3(worldToLocal() * glm::vec4(v, 0.f)); }

bool Transform::isChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; setParent() relies on that
    // to refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::siblingIndex() const {
    // Objects without a parent all report 0, so the index does not order them.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::find(std::string_view childName) const {
    // Looks at direct children only and returns the first of that name.
    for (Transform* c : children_)
        if (c->gameObject()->name() == childName) return c;
    return nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(this)) {
        logError("Transform: cannot parent '", gameObject()->name(), "' under its own descendant '",
                 parent->gameObject()->name(), "'; the hierarchy is left unchanged");
        return;
    }
    // World values must be read before the link changes, as refresh() computes them through
    // parent_.
    const glm::vec3 p = position();
    const glm::quat r = rotation();
    const glm::vec3 s = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    }
    parent_ = parent;
    // The object becomes the last sibling under its new parent.
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            const glm::vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives a local 3; on an axis where the
            // parent has 0, the world value is kept to avoid the division.
            localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
        } else {
            localScale_ = s;
        }
        dirty_ = false;
        markDirty();
        setPosition(p);
        setRotation(r);
    } else {
        // The local pose is kept, so the object moves with its new parent; the cleared flag lets
        // the walk reach children whose cached values came through the old one.
        dirty_ = false;
        markDirty();
    }
    // Called once the links and local pose are final, and not for a refused or unchanged parent.
    world().onReparented(*gameObject());
}

}  // namespace platform
