#pragma once
// The animator of an object: plays its controller's state machine, calls the methods that clip
// events name on the object's components, and runs the IK pass (onAnimatorIK). Events are bound
// to the components' methods when the animator starts, and bound again when the object gains or
// loses a component; an event that reaches nothing is reported once, not each time it fires. Its speed
// follows the object's Timeline clock. Re-enabling it starts the controller afresh, so a revived
// character stands up in its default state.
//
// When its controller names a model, each step after the state machine poses the model's
// skeleton: every layer samples its state (and the state it fades to), the layers are laid over
// each other by weight and mask, then the IK hooks' goals bend the limbs, chest and head.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/anim/AnimationEventBinding.h"
#include "platform/anim/AnimatorInstance.h"
#include "platform/anim/HumanBone.h"
#include "platform/anim/ModelAsset.h"
#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace platform {

class Transform;

class Animator : public Component {
public:
    AssetRef controller;
    float speed = 1.f;

    AnimatorInstance& state();
    const AnimatorInstance& state() const;

    void setBool(std::string_view p, bool v) { state().setBool(p, v); }
    void setInteger(std::string_view p, int v) { state().setInt(p, v); }
    void setFloat(std::string_view p, float v) { state().setFloat(p, v); }
    void SetTrigger(const std::string& p) { state().setTrigger(p); }
    void ResetTrigger(const std::string& p) { state().resetTrigger(p); }
    bool getBool(std::string_view p) const { return state().getBool(p); }
    int getInteger(std::string_view p) const { return state().getInt(p); }
    float getFloat(std::string_view p) const { return state().getFloat(p); }
    void Play(const std::string& s) { state().play(s); }
    void play(std::string_view s, int layer = -1, float normalizedTime = AnimatorInstance::kContinue) {
        state().play(s, layer, normalizedTime);
    }
    void crossFade(std::string_view s, float seconds, int layer = -1,
                   float normalizedTime = AnimatorInstance::kContinue) {
        state().crossFade(s, seconds, layer, normalizedTime);
    }
    bool isInState(int layer, std::string_view s) const { return state().isInState(layer, s); }
    bool isInTransition(int layer) const { return state().isInTransition(layer); }
    float normalizedTime(int layer) const { return state().normalizedTime(layer); }
    void setLayerWeight(int layer, float w) { state().setLayerWeight(layer, w); }
    AnimatorIK& ik() { return state().ik(); }

    // The model whose skeleton this animator poses and whose clips its states play; null when
    // the controller names none (the states then only keep time).
    const ModelAsset* model() const { return model_.get(); }
    const Skeleton* skeleton() const { return model_ ? &model_->skeleton : nullptr; }
    // Poses `model` from now on instead of the one the controller names (a character put
    // together in code); the pose starts at the model's rest pose.
    void setModel(std::shared_ptr<const ModelAsset> model);
    // The pose of the last animation step, model matrices in this object's own space. Empty
    // without a skeleton.
    const Pose& pose() const { return pose_; }
    // For owners that pose the body themselves (a ragdoll): write the local transforms, then call
    // poseEdited so that the model matrices and the bones follow.
    Pose& editPose() { return pose_; }
    void poseEdited();
    // The next steps fade from the pose as it is now into the animated one over `seconds`
    // (a body getting up from where the ragdoll left it).
    void blendFromCurrentPose(float seconds);

    // With a model: a child object named after the bone's joint that follows the joint, made on
    // the first ask and not saved with the scene. Without one: the child object the controller
    // maps to the bone, searched by name below this object. Null when there is no such joint or
    // child.
    Transform* boneTransform(HumanBone bone);
    // The joint for a humanoid bone name or a joint name, -1 when the skeleton has none.
    int jointOf(std::string_view boneOrJoint) const;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationService;
    void ensureLoaded();
    void bindModel();
    void step(float dt);
    void deliver(const AnimationEventData& e);
    void bindEvents();

    void loadModel();
    void sampleLayers(float dt);
    void sampleState(const AnimatorState& s, float normalizedTime, const Pose* below, Pose& out);
    void applyIK();
    void writeBones();

    struct Limb {
        int root = -1, mid = -1, end = -1;
    };

    std::unique_ptr<AnimatorInstance> state_;
    std::shared_ptr<const ModelAsset> model_;
    Pose pose_;
    Pose layer_;  // one layer's pose before it is laid over the ones below
    Pose fade_;   // the state a layer fades to
    Pose tree_;   // a blend tree's second clip
    Pose from_;   // the pose blendFromCurrentPose fades from
    float fromElapsed_ = 0.f;
    float fromSeconds_ = 0.f;
    std::array<Limb, 4> limbs_{};  // by IKGoal
    struct Look {
        int joint = -1;
        glm::vec3 forward{0, 0, 1};  // the joint's own axis that faces forward at rest
    };
    std::array<Look, 4> looks_{};  // chest, head, left eye, right eye
    std::array<int, kHumanBoneCount> boneJoint_{};
    std::array<Ref<Transform>, kHumanBoneCount> bones_{};
    std::array<bool, kHumanBoneCount> boneLooked_{};
    int serviceIndex_ = -1;
    bool everEnabled_ = false;
    AnimationEventBinding events_;
    std::vector<bool> eventReported_;  // by event index
};

}  // namespace platform
