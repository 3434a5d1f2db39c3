/*
 * Drives one object's animation from a controller. Each step advances the state machine, which may
 * fire events into the object's components, then samples the layers into pose_, lets components
 * set IK goals, bends pose_ towards them and copies the result to the bone objects that were asked
 * for. Without a model the state machine, events and IK callbacks still run, but nothing is posed.
 * The controller and model load on first need, through ensureLoaded.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationService.h"
#include "platform/anim/PoseBlend.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Registration.h"
#include "platform/core/Timeline.h"

namespace platform {

GLOAM_COMPONENT(Animator, Component) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("ResetTrigger", &Animator::ResetTrigger);
    t.method("Play", &Animator::Play);
}

void Animator::ensureLoaded() {
    // Makes loading happen once. An animator without a controller still gets an instance, so
    // state() has something to return.
    if (state_) return;
    std::shared_ptr<const AnimatorController> c;
    if (!controller.empty()) c = world().service<AnimationService>().controller(controller.path);
    else logWarning("Animator on '", gameObject()->name(), "' has no controller; it plays nothing");
    state_ = std::make_unique<AnimatorInstance>(c);
    // The sink keeps a bare pointer to this animator, which owns the instance and so outlives it.
    state_->setEventSink([this](const AnimationEventData& e) { deliver(e); });
    if (c && !c->model().empty()) loadModel();
}

namespace {

// Each row is root, middle and end of a limb. The rows must stand in IKGoal order, as applyIK uses
// one index for both the goal and the limb.
constexpr std::array<std::array<HumanBone, 3>, 4> kLimbBones{{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};

void copyLocals(const Pose& from, Pose& to) {
    // Copies local transforms only; model transforms are out of date until computeModel runs.
    for (std::size_t i = 0; i < to.size(); ++i) to.local(i) = from.local(i);
}

// The joint's own axis that points where the character faces (+Z) in the rest pose.
glm::vec3 restForward(const Skeleton& s, const Pose& rest, int joint) {
    // The rest pose must have its model transforms computed. A joint turned +90 degrees about Y
    // gets (-1, 0, 0), which that turn carries onto +Z.
    return glm::normalize(glm::inverse(rest.modelTransform(s, joint).rotation) * glm::vec3(0, 0, 1));
}

}  // namespace

void Animator::loadModel() {
    const AnimatorController& c = state_->controller();
    std::string error;
    model_ = ModelAssets::get(c.model(), error);
    if (!model_) {
        logError("Animator on '", gameObject()->name(), "': controller '", controller.path, "': model '", c.model(),
                 "' did not load (", error, "); the animator keeps time but poses nothing");
        return;
    }
    bindModel();
}

void Animator::bindModel() {
    const Skeleton& s = model_->skeleton;
    for (Pose* p : {&pose_, &layer_, &fade_, &tree_, &from_}) p->setRest(s);
    // pose_ is still the rest pose here, and restForward below reads its model transforms.
    pose_.computeModel(s);
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) boneJoint_[i] = jointOf(humanBoneName(HumanBone(i)));
    auto joint = [&](HumanBone b) { return boneJoint_[std::size_t(b)]; };
    for (std::size_t g = 0; g < limbs_.size(); ++g)
        limbs_[g] = {joint(kLimbBones[g][0]), joint(kLimbBones[g][1]), joint(kLimbBones[g][2])};
    // Falls down the spine to the first joint the skeleton has; if there is none, the look-at
    // skips this entry.
    const int chest = joint(HumanBone::UpperChest) >= 0 ? joint(HumanBone::UpperChest)
                      : joint(HumanBone::Chest) >= 0    ? joint(HumanBone::Chest)
                                                        : joint(HumanBone::Spine);
    // The order matches the weights in applyIK: body, head, eye, eye.
    looks_ = {{{chest, {0, 0, 1}}, {joint(HumanBone::Head), {0, 0, 1}}, {joint(HumanBone::LeftEye), {0, 0, 1}},
               {joint(HumanBone::RightEye), {0, 0, 1}}}};
    for (Look& l : looks_)
        if (l.joint >= 0) l.forward = restForward(s, pose_, l.joint);
}

int Animator::jointOf(std::string_view name) const {
    return model_ ? state_->controller().jointFor(model_->skeleton, name) : -1;
}

AnimatorInstance& Animator::state() {
    ensureLoaded();
    return *state_;
}

const AnimatorInstance& Animator::state() const { return const_cast<Animator*>(this)->state(); }

void Animator::awake() { ensureLoaded(); }

// Bound here rather than in awake: every component of the object exists by start.
void Animator::start() {
    // An event delivered before start has already bound the table.
    if (!events_.isCurrentFor(*gameObject())) bindEvents();
}

void Animator::onEnable() {
    // The first enable keeps the fresh state; a later one starts the state machine over. state_ is
    // used unchecked, so awake must have run.
    if (everEnabled_) state_->reset();
    everEnabled_ = true;
    world().service<AnimationService>().add(*this);
}

void Animator::onDisable() {
    if (AnimationService* s = world().findService<AnimationService>()) s->remove(*this);
}

void Animator::step(float dt) {
    // Set before update on every step, so changes to the speed field or the object's time scale
    // count at once.
    state_->setSpeed(speed * Timeline::scaleOf(*gameObject()));
    state_->update(dt);
    if (model_) sampleLayers(dt > 0.f ? dt * state_->speed() : 0.f);
    // Must come before the callbacks, which set the goals for this pass.
    state_->ik().beginPass();
    GameObject* g = gameObject();
    // Walks by index and reads the size again each time, since a callback may add components and
    // move the list.
    for (std::size_t i = 0; i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        if (c->hooks() & HookAnimatorIK) c->onAnimatorIK(0);
    }
    if (!model_) return;
    applyIK();
    // The IK pass changes the pose after sampling, and writeBones reads model transforms, so they
    // are computed again here.
    pose_.computeModel(model_->skeleton);
    writeBones();
}

void Animator::sampleState(const AnimatorState& s, float normalizedTime, const Pose* below, Pose& out) {
    const Skeleton& skeleton = model_->skeleton;
    if (s.motion) {
        // The state's time is a share of the clip: 1.25 of a 2 second clip is 2.5 seconds, which a
        // looping clip wraps to 0.5.
        s.motion->sample(skeleton, normalizedTime * s.motion->length(), s.loop, out);
        return;
    }
    if (!s.motionTree.children().empty()) {
        s.motionTree.sample(skeleton, state_->floatAt(s.blendParameter), normalizedTime, s.loop, out, tree_);
        return;
    }
    if (below) copyLocals(*below, out);
    else out.setRest(skeleton);
}

void Animator::sampleLayers(float dt) {
    const auto& layers = state_->controller().layers();
    pose_.setRest(model_->skeleton);
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimatorInstance::LayerPlayback p = state_->playback(l);
        // Negated so that a NaN weight skips the layer too.
        if (!(p.weight > 0.f)) continue;
        const AnimatorLayer& def = layers[l];
        const BoneMask* mask = def.maskWeights.weights.empty() ? nullptr : &def.maskWeights;
        // The first layer lies over the rest pose, so whole-body at full weight it is the result;
        // anything else is laid over the pose below it. A state that plays nothing shows that pose.
        const Pose* below = l == 0 ? nullptr : &pose_;
        const bool direct = l == 0 && !mask && p.weight >= 1.f;
        Pose& out = direct ? pose_ : layer_;
        sampleState(def.states[std::size_t(p.state)], p.time, below, out);
        if (p.next >= 0) {
            sampleState(def.states[std::size_t(p.next)], p.nextTime, below, fade_);
            // The output is also an input here and in the blends below, which blendPoses has to
            // keep allowing.
            blendPoses(out, fade_, p.fade, out);
        }
        if (!direct) blendPoses(pose_, layer_, p.weight, pose_, mask);
    }
    if (fromSeconds_ > 0.f) {
        fromElapsed_ += dt;
        // from_ stays frozen while pose_ moves on: 0.1 of 0.4 seconds gives a quarter of the new
        // pose. Reaching 1 switches the blend off.
        const float t = fromElapsed_ / fromSeconds_;
        if (t >= 1.f) fromSeconds_ = 0.f;
        else blendPoses(from_, pose_, t, pose_);
    }
}

void Animator::applyIK() {
    const AnimatorIK& ik = state_->ik();
    const Skeleton& s = model_->skeleton;
    // Goals come in world space while the pose is in the object's space. Directions use the
    // rotation alone, so the object's scale does not enter them.
    const glm::mat4 toModel = transform()->worldToLocal();
    const glm::quat toModelTurn = glm::inverse(transform()->rotation());
    const AnimatorIK::LookAt& look = ik.lookAt();
    // Done before the limbs, because turning the chest moves the arms, whose hands must then reach
    // their goals.
    if (look.weight > 0.f) {
        const glm::vec3 target = glm::vec3(toModel * glm::vec4(look.position, 1.f));
        // A clamp of 0 allows 180 degrees, 0.5 allows 90 and 1 allows none.
        const float maxAngle = 180.f * (1.f - look.clamp);
        // Chest first, then head, then eyes: each turns what is left after the ones above it.
        const float weights[] = {look.body, look.head, look.eyes, look.eyes};
        for (std::size_t i = 0; i < looks_.size(); ++i)
            if (looks_[i].joint >= 0)
                solveLookAt(s, pose_, {looks_[i].joint, target, looks_[i].forward, look.weight * weights[i], maxAngle});
    }
    for (std::size_t g = 0; g < limbs_.size(); ++g) {
        const AnimatorIK::Goal& goal = ik.goal(IKGoal(g));
        const Limb& limb = limbs_[g];
        if (limb.end < 0 || (goal.positionWeight <= 0.f && goal.rotationWeight <= 0.f)) continue;
        TwoBoneGoal two;
        two.root = limb.root;
        two.mid = limb.mid;
        two.end = limb.end;
        two.position = glm::vec3(toModel * glm::vec4(goal.position, 1.f));
        two.weight = goal.positionWeight;
        two.rotation = toModelTurn * goal.rotation;
        two.rotationWeight = goal.rotationWeight;
        solveTwoBoneIK(s, pose_, two);
    }
}

void Animator::writeBones() {
    for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
        Transform* t = model_ && boneJoint_[i] >= 0 ? bones_[i].get() : nullptr;
        if (!t) continue;
        // A model-space transform can serve as the local one because boneTransform creates these
        // objects directly under the animator's object, not under each other.
        const JointTransform j = JointTransform::fromMatrix(pose_.model(std::size_t(boneJoint_[i])));
        t->setLocalPosition(j.translation);
        t->setLocalRotation(j.rotation);
        t->setLocalScale(j.scale);
    }
}

void Animator::deliver(const AnimationEventData& e) {
    // Components may have come or gone since the last bind, leaving stale pointers in the table.
    if (!events_.isCurrentFor(*gameObject())) bindEvents();
    events_.fire(*e.event);
}

void Animator::bindEvents() {
    const AnimatorController& c = state().controller();
    // Resizing keeps the flags already set, so a later bind does not log the same event again.
    eventReported_.resize(c.eventCount());
    const std::vector<AnimationEventBinding::Problem> problems = events_.bind(c, *gameObject());
    // One event may have a problem with several components: all of them are told the first time.
    for (const AnimationEventBinding::Problem& p : problems)
        if (!eventReported_[p.event->index])
            logError("Animator on '", gameObject()->name(), "': ", controller.path, ": ", AnimationEventBinding::describe(c, p));
    for (const AnimationEventBinding::Problem& p : problems) eventReported_[p.event->index] = true;
}

void Animator::poseEdited() {
    if (!model_) return;
    // For changes made straight to pose_'s local transforms. They last until the next step, which
    // samples the layers from the rest pose again.
    pose_.computeModel(model_->skeleton);
    writeBones();
}

void Animator::blendFromCurrentPose(float seconds) {
    if (!model_) return;
    // Takes the pose as last left, IK and any unfinished blend included, so a new call midway does
    // not jump.
    copyLocals(pose_, from_);
    fromElapsed_ = 0.f;
    // Zero, negative, NaN or infinite durations mean no blend.
    fromSeconds_ = seconds > 0.f && std::isfinite(seconds) ? seconds : 0.f;
}

void Animator::setModel(std::shared_ptr<const ModelAsset> model) {
    // Must run first: a later first load would otherwise replace this model with the controller's
    // own.
    ensureLoaded();
    model_ = std::move(model);
    pose_ = Pose();
    if (model_) bindModel();
}

Transform* Animator::boneTransform(HumanBone bone) {
    const std::size_t i = std::size_t(bone);
    ensureLoaded();
    if (model_) {
        const int joint = boneJoint_[i];
        if (joint < 0) return nullptr;
        if (!bones_[i]) {
            GameObject* g = world().createObject(model_->skeleton.joint(std::size_t(joint)).name, transform());
            g->setSaved(false);
            bones_[i] = g->transform();
            // Places the new object now; otherwise it would sit unposed until the next step.
            writeBones();
        }
        return bones_[i].get();
    }
    if (!boneLooked_[i]) {
        // Set before the search, so a bone that is not found is not searched for again.
        boneLooked_[i] = true;
        const std::string& name = state().controller().humanoidBone(bone);
        if (!name.empty()) {
            // Depth-first search below the animator's object, which itself never matches; the
            // first object with the name ends it.
            std::vector<Transform*> stack{transform()};
            while (!stack.empty() && !bones_[i]) {
                Transform* t = stack.back();
                stack.pop_back();
                if (t != transform() && t->gameObject()->name() == name) bones_[i] = t;
                for (Transform* c : t->children()) stack.push_back(c);
            }
        }
    }
    return bones_[i].get();
}

}  // namespace platform
