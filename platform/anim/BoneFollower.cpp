/*
 * Each late update finds the bone's world matrix, applies the offset and writes the result to the
 * object's transform. With a model the bone is a joint index, looked up once per animator and read
 * from its current pose; without one it is a child transform, looked up every time. When no bone
 * is found the transform is left alone, and both paths share one flag so the error is logged once.
 */
#include "platform/anim/BoneFollower.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"

namespace platform {

GLOAM_COMPONENT(BoneFollower, Component) {
    t.field("animator", &BoneFollower::animator);
    t.field("bone", &BoneFollower::bone);
    t.field("position", &BoneFollower::position);
    t.field("rotation", &BoneFollower::rotation);
}

// The cache is keyed by the animator's address, and a failed lookup is cached as -1 too, so it is
// not repeated every frame.
int BoneFollower::resolve(const Animator& a) {
    if (resolvedFor_ == &a) return joint_;
    resolvedFor_ = &a;
    joint_ = a.jointOf(bone);
    if (joint_ < 0 && !reported_) {
        reported_ = true;
        logError("BoneFollower on '", gameObject()->name(), "': bone '", bone, "' is no joint of the model of '",
                 a.gameObject()->name(), "'; the object stays where it is");
    }
    return joint_;
}

void BoneFollower::lateUpdate() {
    Animator* a = animator.get();
    if (!a) return;
    glm::mat4 boneWorld;
    if (a->model()) {
        const int joint = resolve(*a);
        // The pose can hold fewer joints than the index needs, for example while it is still
        // empty.
        if (joint < 0 || std::size_t(joint) >= a->pose().size()) return;
        boneWorld = a->transform()->localToWorld() * a->pose().model(std::size_t(joint));
    } else {
        // A character without a model: its bones are child objects found by name.
        const auto human = humanBoneFromName(bone);
        Transform* t = human ? a->boneTransform(*human) : nullptr;
        if (!t) {
            if (!reported_) {
                reported_ = true;
                logError("BoneFollower on '", gameObject()->name(), "': bone '", bone, "' has no object under '",
                         a->gameObject()->name(), "'; the object stays where it is");
            }
            return;
        }
        boneWorld = t->localToWorld();
    }
    // The rightmost factor applies first: the object is turned, then shifted along the bone's
    // axes, then carried into the world. Only translation and rotation are passed on below, not
    // the bone's scale.
    const JointTransform held =
        JointTransform::fromMatrix(boneWorld * glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation));
    transform()->setPositionAndRotation(held.translation, held.rotation);
}

}  // namespace platform
