/*
 * Switches a character between an animated pose that its rigid bodies follow and a limp state in
 * which the pose follows the bodies. start can build a capsule per skeleton bone, and setSimulated
 * is the one place that changes state. While animated, lateUpdate records each built bone's
 * current and previous place; going limp turns the difference into starting velocities. While
 * limp, update writes the bodies back into the animator's pose. Bodies listed by hand are switched
 * and pushed too, but take no part in following or writing the pose.
 */
#include "platform/packages/character/Ragdoll.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/anim/Pose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/Hittable.h"
#include "platform/packages/character/RagdollLayout.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(Ragdoll, Component) {
    t.field("bones", &Ragdoll::bones);
    t.field("animator", &Ragdoll::animator);
    t.field("isAlive", &Ragdoll::isAlive);
    t.field("fromSkeleton", &Ragdoll::fromSkeleton);
    t.field("mass", &Ragdoll::mass);
    t.field("layer", &Ragdoll::layer);
    t.field("simulateOnStart", &Ragdoll::simulateOnStart);
    t.field("solidWhileAlive", &Ragdoll::solidWhileAlive);
    t.method("EnableRagdoll", &Ragdoll::EnableRagdoll);
    t.method("DisableRagdoll", &Ragdoll::DisableRagdoll);
    t.method("Die", &Ragdoll::Die);
}

namespace {

// Newton-seconds a limp body is knocked by per point of a blow: a 100-point blow throws a limb.
constexpr float kPushPerDamagePoint = 0.5f;

// Drops any scale by normalizing the three axes, which must not be zero, so that the result can be
// undone by rigidInverse. A joint scaled by 2 keeps its place and its turn.
JointTransform rigid(const glm::mat4& m) {
    const glm::mat3 basis(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])), glm::normalize(glm::vec3(m[2])));
    return {glm::vec3(m[3]), glm::normalize(glm::quat_cast(basis)), glm::vec3(1.0f)};
}

JointTransform worldOf(const Transform& t) { return {t.position(), t.rotation(), glm::vec3(1.0f)}; }

// The turn from `from` to `to` spread over `seconds`, as an angular velocity.
glm::vec3 angularVelocity(const glm::quat& from, const glm::quat& to, float seconds) {
    glm::quat d = to * glm::conjugate(from);
    // A quaternion and its negative are the same turn; a positive w picks the short way round, so
    // 350 degrees one way becomes 10 the other.
    if (d.w < 0.0f) d = -d;
    const float s = glm::length(glm::vec3(d.x, d.y, d.z));
    if (s < 1e-6f) return glm::vec3(0.0f);
    // The vector part has length sin(angle / 2) and w is cos(angle / 2). A 10 degree turn (0.175
    // rad) over 0.02 s gives about 8.7 rad/s. The caller must pass a time above 0.
    const float angle = 2.0f * std::atan2(s, d.w);
    return glm::vec3(d.x, d.y, d.z) / s * (angle / seconds);
}

}  // namespace

void Ragdoll::start() {
    if (!animator && fromSkeleton) animator = gameObject()->getComponent<Animator>();
    // Building comes before the check for empty bones and before setSimulated, since both need the
    // finished list. A character that starts out dead goes limp right away.
    if (fromSkeleton) buildFromSkeleton();
    if (bones.empty()) logWarning("ragdoll on '", gameObject()->name(), "': no bones listed; it never goes limp");
    animatorWasRunning_ = animatorRunning();
    setSimulated(!isAlive || simulateOnStart);
}

bool Ragdoll::animatorRunning() const {
    const Animator* a = animator.get();
    return a && a->isActiveAndEnabled();
}

// The pose is relative to the animator's object, which may differ from this one; without an
// animator this object stands in.
JointTransform Ragdoll::rootWorld() const {
    const Animator* a = animator.get();
    return worldOf(a ? *a->transform() : *transform());
}

void Ragdoll::buildFromSkeleton() {
    Animator* a = animator.get();
    const Skeleton* skeleton = a ? a->skeleton() : nullptr;
    if (!skeleton) {
        logWarning("ragdoll on '", gameObject()->name(), "': ", a ? "its animator has no model" : "no animator",
                   ", so no skeleton to build bones from; it never goes limp");
        return;
    }
    const RagdollLayout layout = layoutRagdoll(*skeleton, mass > 0.f ? mass : 60.f);
    if (!layout.missing.empty()) {
        std::string names;
        for (HumanBone b : layout.missing) names += std::string(names.empty() ? "" : ", ") + std::string(humanBoneName(b));
        logWarning("ragdoll on '", gameObject()->name(), "': the skeleton of ", a->model()->path, " has no ", names,
                   layout.bones.empty() ? "; without hips it gets no bones" : "; those bones get no body");
    }
    if (layout.bones.empty()) return;
    if (mass <= 0.f) logWarning("ragdoll on '", gameObject()->name(), "': mass ", mass, " is not positive; using 60 kg");

    PhysicsService& physics = world().service<PhysicsService>();
    // One group is shared by all the built capsules and the character's own colliders.
    const std::uint32_t group = physics.bodies().newCollisionGroup();
    // The character's own colliders join the group: a limp body does not fight the capsule it
    // stood in.
    for (Collider* c : gameObject()->getComponents<Collider>()) c->setCollisionGroup(group);
    const int bodyLayer = layer >= 0 ? layer : gameObject()->layer();
    const Pose& pose = a->pose();
    const JointTransform root = rootWorld();
    for (const RagdollBone& b : layout.bones) {
        GameObject* g = world().createObject(std::string("Ragdoll ") + skeleton->joint(std::size_t(b.joint)).name, transform());
        // Kept inactive until the capsule and the body have their settings, then switched on at
        // the end of the pass.
        g->setActive(false);
        g->setLayer(bodyLayer);
        SkeletonBone bone;
        bone.joint = b.joint;
        bone.offset = b.offset;
        // The offset leads from the joint to the body's centre, and poseFromBodies takes it off
        // again with the inverse. Starting last and previous equal means a bone that has not
        // followed a frame yet has no speed.
        bone.last = bone.previous = root * rigid(pose.model(std::size_t(b.joint))) * b.offset;
        g->transform()->setPositionAndRotation(bone.last.translation, bone.last.rotation);
        auto* capsule = g->addComponent<CapsuleCollider>();
        capsule->radius = b.radius;
        capsule->height = b.height;
        capsule->setCollisionGroup(group);
        capsule->setGhost(!solidWhileAlive);
        auto* body = g->addComponent<Rigidbody>();
        body->mass = b.mass;
        // Kinematic while it is set up; setSimulated decides at the end of start whether it stays
        // so.
        body->isKinematic = true;
        body->drag = 0.05f;
        body->angularDrag = 0.3f;
        body->continuousCollision = true;  // thin limbs thrown hard must not pass through a floor
        g->setActive(true);
        bone.body = body;
        bones.push_back(Ref<Rigidbody>(body));
        skeletonBones_.push_back(bone);
    }
    // A second pass, because a joint needs both of its bodies. The parent index counts layout
    // bones, so skeletonBones_ must keep exactly one entry per layout bone in the same order.
    for (std::size_t i = 0; i < layout.bones.size(); ++i) {
        const RagdollBone& b = layout.bones[i];
        if (b.parent < 0) continue;
        JointDesc link = b.link;
        link.bodyA = skeletonBones_[std::size_t(b.parent)].body->gameObject()->getComponent<Collider>()->body();
        link.bodyB = skeletonBones_[i].body->gameObject()->getComponent<Collider>()->body();
        // Owned by the two bodies: it goes when either does.
        physics.bodies().createJoint(link);
    }
}

void Ragdoll::EnableRagdoll() { setSimulated(true); }
void Ragdoll::DisableRagdoll() { setSimulated(false); }

void Ragdoll::Die() {
    isAlive = false;
    setSimulated(true);
}

// The order matters: bodies change kind, ghosts are placed and made solid, velocities are given,
// and the animator is switched last. Reading its state again at the end keeps lateUpdate from
// taking this switch for one made from outside.
void Ragdoll::setSimulated(bool simulated) {
    ragdollEnabled_ = simulated;
    for (const Ref<Rigidbody>& bone : bones)
        if (Rigidbody* body = bone.get()) body->setKinematic(!simulated);
    const bool ghosts = !simulated && !solidWhileAlive;
    for (const SkeletonBone& bone : skeletonBones_)
        if (Rigidbody* body = bone.body.get()) {
            // Ghost bodies were not moved while the character was animated, so they still stand at
            // an old place. They are brought to the latest pose before their colliders turn solid.
            if (ghostBones_ && !ghosts) body->transform()->setPositionAndRotation(bone.last.translation, bone.last.rotation);
            if (auto* c = body->gameObject()->getComponent<Collider>()) c->setGhost(ghosts);
        }
    ghostBones_ = ghosts && !skeletonBones_.empty();
    // The last followed frame sets the throw: a bone that moved 0.04 m in 0.02 s starts at 2 m/s.
    // A frame time of 0 skips this, which avoids the division.
    if (simulated && lastFollowSeconds_ > 0.f) {
        for (const SkeletonBone& bone : skeletonBones_) {
            Rigidbody* body = bone.body.get();
            if (!body) continue;
            body->setVelocity((bone.last.translation - bone.previous.translation) / lastFollowSeconds_);
            body->setAngularVelocity(angularVelocity(bone.previous.rotation, bone.last.rotation, lastFollowSeconds_));
        }
    }
    if (Animator* a = animator.get()) a->setEnabled(!simulated);
    animatorWasRunning_ = animatorRunning();
}

// After the physics steps of the frame: the skin shows where the bodies went.
void Ragdoll::update() {
    if (ragdollEnabled_) poseFromBodies();
}

// After the animation step: an animator switched from outside decides, then the bodies follow.
void Ragdoll::lateUpdate() {
    const bool running = animatorRunning();
    // Switching the animator off makes an animated body limp, and switching it on ends the limp
    // state; a change that already agrees with the state does nothing. A missing animator does not
    // count as switched off.
    if (running != animatorWasRunning_ && animator) {
        if (!running && !ragdollEnabled_) setSimulated(true);
        else if (running && ragdollEnabled_) setSimulated(false);
        animatorWasRunning_ = running;
    }
    if (!ragdollEnabled_) followPose(world().time().deltaTime());
}

void Ragdoll::followPose(float dt) {
    const Animator* a = animator.get();
    if (skeletonBones_.empty() || !a || !a->skeleton()) return;
    const Pose& pose = a->pose();
    const JointTransform root = rootWorld();
    for (SkeletonBone& bone : skeletonBones_) {
        Rigidbody* body = bone.body.get();
        if (!body || std::size_t(bone.joint) >= pose.size()) continue;
        // The old place must be saved before the new one is worked out, as setSimulated needs both
        // along with the frame time stored at the end.
        bone.previous = bone.last;
        bone.last = root * rigid(pose.model(std::size_t(bone.joint))) * bone.offset;
        // Nothing meets a ghost bone: it is placed when the body goes limp (or turns solid).
        if (!ghostBones_) body->transform()->setPositionAndRotation(bone.last.translation, bone.last.rotation);
    }
    lastFollowSeconds_ = dt;
}

void Ragdoll::poseFromBodies() {
    Animator* a = animator.get();
    const Skeleton* skeleton = a ? a->skeleton() : nullptr;
    // The buffers below are sized by the skeleton but index the pose too, so the two joint counts
    // must match.
    if (skeletonBones_.empty() || !skeleton || a->pose().size() != skeleton->jointCount()) return;
    Pose& pose = a->editPose();
    const JointTransform toRoot = rigidInverse(rootWorld());
    // Model-space frames, parent first: a joint with a body takes its turn (and, at the top of
    // the rig, its place) from it; the others keep their local transforms.
    thread_local std::vector<JointTransform> model;
    // Old contents may remain: with parents ordered before children, each frame is written before
    // a child reads it.
    model.resize(skeleton->jointCount());
    thread_local std::vector<const SkeletonBone*> boneOf;
    // Cleared on each call, since the buffer is shared by every ragdoll on the thread and could
    // still point at another one's bones.
    boneOf.assign(skeleton->jointCount(), nullptr);
    for (const SkeletonBone& bone : skeletonBones_)
        if (bone.body) boneOf[std::size_t(bone.joint)] = &bone;
    const int hips = skeleton->humanJoint(HumanBone::Hips);
    for (std::size_t j = 0; j < skeleton->jointCount(); ++j) {
        const int parent = skeleton->parent(j);
        JointTransform& local = pose.local(j);
        const SkeletonBone* bone = boneOf[j];
        if (bone) {
            // The reverse of followPose: body in the world, into the root's space, then back from
            // the capsule's centre to the joint.
            const JointTransform joint = toRoot * worldOf(*bone->body->transform()) * rigidInverse(bone->offset);
            if (parent < 0) {
                local.translation = joint.translation;
                local.rotation = joint.rotation;
            } else {
                const JointTransform relative = rigidInverse(model[std::size_t(parent)]) * joint;
                // Joints other than the hips keep their own translation, so limbs hold their
                // length even if the bodies drift apart. The hips take theirs as well, which
                // carries the whole figure along when they hang below another joint.
                local.rotation = relative.rotation;
                if (int(j) == hips) local.translation = relative.translation;
            }
        }
        // Chained from the local transform just written and not from the body, so children are
        // measured against the parent as it will be shown. Unit scale keeps the frame fit for
        // rigidInverse.
        JointTransform m = parent < 0 ? local : model[std::size_t(parent)] * local;
        m.scale = glm::vec3(1.0f);
        model[j] = m;
    }
    a->poseEdited();
}

// Reads the pose and not the bodies; while limp that is the pose update last wrote. On false,
// `out` is left untouched, and bones listed by hand without a built skeleton give false.
bool Ragdoll::boneWorld(HumanBone bone, JointTransform& out) const {
    const Animator* a = animator.get();
    const Skeleton* skeleton = a ? a->skeleton() : nullptr;
    if (skeletonBones_.empty() || !skeleton) return false;
    const int joint = skeleton->humanJoint(bone);
    if (joint < 0 || std::size_t(joint) >= a->pose().size()) return false;
    out = rootWorld() * rigid(a->pose().model(std::size_t(joint)));
    return true;
}

bool Ragdoll::ownsBone(const Rigidbody* body) const {
    // Null is turned away first, or it would match an entry whose body is gone.
    if (!body) return false;
    return std::any_of(bones.begin(), bones.end(), [body](const Ref<Rigidbody>& b) { return b.get() == body; });
}

void Ragdoll::ApplyDamage(const DamageInfo& damage) {
    Hittable::strike(*gameObject(), damage);
    const Transform* sender = damage.sender.get();
    // Checked after the strike, so a blow whose handling makes the character limp also pushes it.
    if (!ragdollEnabled_ || !sender) return;
    glm::vec3 away = damage.hitPosition - sender->position();
    // A hit at the sender's own position gives no direction to normalize.
    if (glm::dot(away, away) < 1e-8f) return;
    // A 20-point blow pushes with 10 newton-seconds; a negative value counts as 0.
    ApplyDamage(glm::normalize(away) * (kPushPerDamagePoint * float(std::max(damage.damageValue, 0))), damage.hitPosition);
}

// Squared distances are enough to find the nearest centre, and on a tie the earlier bone stays.
// The nearest body is returned even when the character is not limp, though only a limp one is
// pushed; without bodies the result is null.
Rigidbody* Ragdoll::ApplyDamage(const glm::vec3& force, const glm::vec3& point) {
    Rigidbody* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<Rigidbody>& bone : bones) {
        Rigidbody* body = bone.get();
        if (!body) continue;
        const glm::vec3 d = body->transform()->position() - point;
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            nearest = body;
        }
    }
    if (nearest && ragdollEnabled_) {
        // A push off the bone's centre turns it as well.
        const glm::vec3 arm = point - nearest->transform()->position();
        nearest->addForce(force, ForceMode::Impulse);
        // A push of 10 along z that lands 0.2 above the centre adds a turning impulse of 2 about
        // x; one through the centre adds none.
        nearest->addTorque(glm::cross(arm, force), ForceMode::Impulse);
    }
    return nearest;
}

}  // namespace platform
