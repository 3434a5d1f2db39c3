#pragma once
// The animator of an object: plays its controller's state machine, calls the methods that clip
// events name on the object's components, and runs the IK pass (onAnimatorIK). Events are bound
// to the components' methods when the animator starts, and bound again when the object gains or
// loses a component; an event that reaches nothing is reported once, not each time it fires. Its speed
// follows the object's Timeline clock. Re-enabling it starts the controller afresh, so a revived
// character stands up in its default state.

#include <array>
#include <memory>
#include <string>
#include <string_view>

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

    // The child object the controller maps to a humanoid bone, searched by name below this
    // object; null when unmapped or missing.
    Transform* boneTransform(HumanBone bone);

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationService;
    void ensureLoaded();
    void step(float dt);
    void deliver(const AnimationEventData& e);
    void bindEvents();

    std::unique_ptr<AnimatorInstance> state_;
    std::shared_ptr<const ModelAsset> model_;
    Pose pose_;
    std::array<Ref<Transform>, kHumanBoneCount> bones_{};
    std::array<bool, kHumanBoneCount> boneLooked_{};
    int serviceIndex_ = -1;
    bool everEnabled_ = false;
    AnimationEventBinding events_;
    std::vector<bool> eventReported_;  // by event index
};

}  // namespace platform
