#include "platform/anim/Animator.h"

#include "platform/anim/AnimationService.h"
#include "platform/core/Log.h"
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
    if (state_) return;
    std::shared_ptr<const AnimatorController> c;
    if (!controller.empty()) c = world().service<AnimationService>().controller(controller.path);
    else logWarning("Animator on '", gameObject()->name(), "' has no controller; it plays nothing");
    state_ = std::make_unique<AnimatorInstance>(c);
    state_->setEventSink([this](const AnimationEventData& e) { deliver(e); });
}

AnimatorInstance& Animator::state() {
    ensureLoaded();
    return *state_;
}

const AnimatorInstance& Animator::state() const { return const_cast<Animator*>(this)->state(); }

void Animator::awake() { ensureLoaded(); }

// Bound here rather than in awake: every component of the object exists by start.
void Animator::start() {
    if (!events_.isCurrentFor(*gameObject())) bindEvents();
}

void Animator::onEnable() {
    if (everEnabled_) state_->reset();
    everEnabled_ = true;
    world().service<AnimationService>().add(*this);
}

void Animator::onDisable() {
    if (AnimationService* s = world().findService<AnimationService>()) s->remove(*this);
}

void Animator::step(float dt) {
    state_->setSpeed(speed * Timeline::scaleOf(*gameObject()));
    state_->update(dt);
    state_->ik().beginPass();
    GameObject* g = gameObject();
    for (std::size_t i = 0; i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        if (c->hooks() & HookAnimatorIK) c->onAnimatorIK(0);
    }
}

void Animator::deliver(const AnimationEventData& e) {
    if (!events_.isCurrentFor(*gameObject())) bindEvents();
    events_.fire(*e.event);
}

void Animator::bindEvents() {
    const AnimatorController& c = state().controller();
    eventReported_.resize(c.eventCount());
    const std::vector<AnimationEventBinding::Problem> problems = events_.bind(c, *gameObject());
    // One event may have a problem with several components: all of them are told the first time.
    for (const AnimationEventBinding::Problem& p : problems)
        if (!eventReported_[p.event->index])
            logError("Animator on '", gameObject()->name(), "': ", controller.path, ": ", AnimationEventBinding::describe(c, p));
    for (const AnimationEventBinding::Problem& p : problems) eventReported_[p.event->index] = true;
}

void Animator::poseEdited() {
    if (model_) pose_.computeModel(model_->skeleton);
}

void Animator::blendFromCurrentPose(float) {}

void Animator::setModel(std::shared_ptr<const ModelAsset> model) {
    model_ = std::move(model);
    pose_ = Pose();
    if (!model_) return;
    pose_.setRest(model_->skeleton);
    pose_.computeModel(model_->skeleton);
}

Transform* Animator::boneTransform(HumanBone bone) {
    const std::size_t i = std::size_t(bone);
    if (!boneLooked_[i]) {
        boneLooked_[i] = true;
        const std::string& name = state().controller().humanoidBone(bone);
        if (!name.empty()) {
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
