#pragma once
// A character's ragdoll: its bone bodies follow the animation (kinematic) while it lives and
// are handed to the simulation when it dies or is knocked down. A blow pushes the bone nearest
// to where it lands.
//
// The bones are listed in `bones`, or, with `fromSkeleton`, built at start from the animator's
// skeleton: a capsule on each major bone, joined within human limits, under this object. Those
// follow the animator's pose after each animation step while kinematic; limp, they write the pose
// back (each bone joint turned as its body is, the hips placed where their body is; the other
// joints keep their local transforms) and this object stays where it is.
//
// The animator and the bones go together both ways: going limp stops the animator, and an
// animator stopped from outside (a brain switching it off at death) lets the body fall; an
// animator started again from outside makes the bones kinematic again.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/JointTransform.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Ragdoll : public Component {
public:
    std::vector<Ref<Rigidbody>> bones;
    Ref<Animator> animator;  // stopped while the bones are simulated; none is fine
    bool isAlive = true;
    bool fromSkeleton = false;
    float mass = 60.f;  // of the whole body built from the skeleton, kg
    int layer = -1;     // of the bodies built from the skeleton; -1: this object's layer
    bool simulateOnStart = false;  // limp from the first frame (a body left where one fell)
    // Bodies built from the skeleton are met by nothing while the animation drives them (shots and
    // bodies meet the character's own colliders), unless this is set.
    bool solidWhileAlive = false;

    bool ragdollEnabled() const { return ragdollEnabled_; }
    // Hands the bones to the simulation (and stops the animator). Bones built from the skeleton
    // start with the velocity of the last pose change.
    void EnableRagdoll();
    // Makes the bones kinematic again for the animation to drive (and starts the animator).
    void DisableRagdoll();
    // Death: not alive any more, and limp.
    void Die();
    // Pushes the bone nearest `point` with the impulse `force` applied at that point; a bone the
    // animation still drives does not move. Returns that bone (null without bones).
    Rigidbody* ApplyDamage(const glm::vec3& force, const glm::vec3& point);
    // A blow on the body (a swing, an impact): the character it belongs to takes it (see
    // Hittable::strike), and a limp body is knocked away from the sender at the hit position.
    void ApplyDamage(const DamageInfo& damage);

    // Bones built from the skeleton.
    bool builtFromSkeleton() const { return !skeletonBones_.empty(); }
    // The world transform (rigid) of the joint the humanoid bone maps to, as the pose holds it;
    // false without a built skeleton or that bone.
    bool boneWorld(HumanBone bone, JointTransform& out) const;
    // Whether the collider is one of this ragdoll's bones.
    bool ownsBone(const Rigidbody* body) const;
    // Brings the animator's pose up to the bodies now rather than at the next frame.
    void poseFromBodies();

    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    struct SkeletonBone {
        int joint = -1;
        JointTransform offset;  // the body against its joint
        Ref<Rigidbody> body;
        JointTransform last, previous;  // world, as placed by the last two pose follows
    };

    void buildFromSkeleton();
    void setSimulated(bool simulated);
    void followPose(float dt);
    bool animatorRunning() const;
    JointTransform rootWorld() const;

    bool ragdollEnabled_ = false;
    bool ghostBones_ = false;  // the built bones are ghosts, left unplaced while the pose drives them
    bool animatorWasRunning_ = false;
    float lastFollowSeconds_ = 0.f;
    std::vector<SkeletonBone> skeletonBones_;
};

}  // namespace platform
