/*
 * Takes a limp body back to an animated one in two stages. getUp() either starts a countdown that
 * update() runs down or goes straight on; both ways pass findRagdoll() first, which is what lets
 * standUp() use the ragdoll, its animator and the skeleton unchecked. standUp() reads how the body
 * lies, moves the root without moving the body, and starts the get-up state. From then on update()
 * watches that state and raises onGotUp when it is over.
 */
#include "platform/packages/character/RagdollBlender.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Pose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/RagdollLayout.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(RagdollBlender, Component) {
    t.field("ragdoll", &RagdollBlender::ragdoll);
    t.field("getUpFaceUpState", &RagdollBlender::getUpFaceUpState);
    t.field("getUpFaceDownState", &RagdollBlender::getUpFaceDownState);
    t.field("blendSeconds", &RagdollBlender::blendSeconds);
    t.field("onGotUp", &RagdollBlender::onGotUp);
    t.method("getUp", &RagdollBlender::getUp);
}

namespace {

constexpr float kGroundSearchAbove = 0.5f;
constexpr float kGroundSearchBelow = 3.0f;

// The ground under `from`, looking past the character's own colliders; false when there is none
// within reach.
bool groundBelow(PhysicsService& physics, const Transform& character, glm::vec3 from, float& height) {
    from.y += kGroundSearchAbove;
    float left = kGroundSearchAbove + kGroundSearchBelow;
    // Each turn passes one of the character's own colliders; the count of 16 ends the search even
    // if reach is left.
    for (int tries = 0; tries < 16 && left > 0.f; ++tries) {
        RaycastHit hit;
        if (!physics.raycast(from, {0, -1, 0}, left, hit)) return false;
        if (!hit.transform || !hit.transform->isChildOf(&character)) {
            height = hit.point.y;
            return true;
        }
        // A ray starting inside a capsule does not see it: go on from just inside this one.
        const float step = hit.distance + 0.01f;
        // A hit on an own collider 0.2 down lowers the start by 0.21 and leaves 3.29 of the 3.5
        // reach.
        from.y -= step;
        left -= step;
    }
    return false;
}

}  // namespace

Ragdoll* RagdollBlender::findRagdoll() {
    // The ragdoll found here is kept in the field, where update() and standUp() read it.
    if (!ragdoll) ragdoll = gameObject()->getComponent<Ragdoll>();
    Ragdoll* r = ragdoll.get();
    if (r && r->builtFromSkeleton() && r->animator && r->animator->skeleton()) return r;
    if (!warned_) {
        warned_ = true;
        logWarning("RagdollBlender on '", gameObject()->name(), "': ",
                   r ? "its ragdoll has no bones built from an animator's skeleton" : "no ragdoll on the object or in 'ragdoll'",
                   "; getUp does nothing");
    }
    return nullptr;
}

void RagdollBlender::getUp(float delay) {
    if (!findRagdoll()) return;
    if (delay > 0.f) {
        waiting_ = true;
        remaining_ = delay;
        return;
    }
    waiting_ = false;
    standUp();
}

void RagdollBlender::update() {
    if (waiting_) {
        remaining_ -= world().time().deltaTime();
        if (remaining_ <= 0.f) {
            waiting_ = false;
            // Checked again because the ragdoll or its animator may have gone during the delay.
            if (findRagdoll()) standUp();
        }
        return;
    }
    if (!playing_) return;
    const Animator* a = ragdoll ? ragdoll->animator.get() : nullptr;
    // A get-up that is cut short (animator gone, switched off or in another state) ends here too,
    // so listeners hear onGotUp either way.
    if (a && a->isActiveAndEnabled() && a->isInState(0, playingState_) && a->normalizedTime(0) < 1.f) return;
    playing_ = false;
    onGotUp.raise();
}

void RagdollBlender::standUp() {
    Ragdoll& r = *ragdoll;
    Animator& a = *r.animator;
    const Skeleton& skeleton = *a.skeleton();
    // boneWorld() reads the pose, not the bodies, so the pose has to be brought up to them first.
    if (r.ragdollEnabled()) r.poseFromBodies();

    JointTransform hips, chest, head;
    r.boneWorld(HumanBone::Hips, hips);
    HumanBone chestBone = HumanBone::Chest;
    // The bone found is remembered, as the rest rotation below must be of the same joint.
    for (HumanBone b : {HumanBone::Chest, HumanBone::Spine, HumanBone::Hips}) {
        if (r.boneWorld(b, chest)) {
            chestBone = b;
            break;
        }
    }
    if (!r.boneWorld(HumanBone::Head, head)) head = chest;

    // The chest's forward at rest is the character's (+z); where it points now says how it lies.
    const Pose rest(skeleton);
    const glm::quat chestRest = rest.modelTransform(skeleton, skeleton.humanJoint(chestBone)).rotation;
    // The conjugate turns model +z into the joint's own axes at rest; the joint's present rotation
    // then carries it into the world.
    const glm::vec3 chestForward = chest.rotation * (glm::conjugate(chestRest) * glm::vec3(0, 0, 1));
    const bool faceUp = chestForward.y > 0.f;

    Transform& root = *a.transform();
    const JointTransform before{root.position(), root.rotation(), glm::vec3(1.0f)};
    // Only the heading counts, so height is dropped. With the head towards +x from the hips, a
    // body lying face down turns to +90 degrees of yaw, and one lying face up to -90. If the two
    // are almost above each other there is no heading and the old rotation stays.
    glm::vec3 along = head.translation - hips.translation;
    along.y = 0.f;
    if (faceUp) along = -along;
    const glm::quat rotation = glm::length(along) > 1e-3f ? glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0))
                                                         : before.rotation;
    // Kept as the height when the search finds no ground.
    float ground = before.translation.y;
    groundBelow(world().service<PhysicsService>(), *r.transform(), hips.translation, ground);
    const JointTransform after{{hips.translation.x, ground, hips.translation.z}, rotation, glm::vec3(1.0f)};

    // The body stays where it lies: the joints at the top of the rig take the root's move back.
    Pose& pose = a.editPose();
    // A joint stays put in the world if after * new local equals before * old local, hence this
    // product. If the root moves 2 along x without turning, the top joints move -2; their children
    // follow them.
    const JointTransform change = rigidInverse(after) * before;
    for (std::size_t j = 0; j < skeleton.jointCount() && j < pose.size(); ++j) {
        if (skeleton.parent(j) >= 0) continue;
        JointTransform& local = pose.local(j);
        const glm::vec3 scale = local.scale;
        local = change * local;
        local.scale = scale;
    }
    a.poseEdited();
    root.setPositionAndRotation(after.translation, after.rotation);

    r.DisableRagdoll();
    playingState_ = faceUp ? getUpFaceUpState : getUpFaceDownState;
    playing_ = a.state().play(playingState_, 0, 0.f);
    if (!playing_) {
        logWarning("RagdollBlender on '", gameObject()->name(), "': the animator has no state '", playingState_,
                   "' on its first layer; the body stands without a get-up");
        // With no state to watch, update() would never raise this.
        onGotUp.raise();
    }
    a.blendFromCurrentPose(blendSeconds);
}

}  // namespace platform
