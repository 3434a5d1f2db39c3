#include "platform/anim/AnimationService.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"

namespace platform {

std::shared_ptr<const AnimatorController> AnimationService::controller(const std::string& path) {
    auto it = controllers_.find(path);
    if (it != controllers_.end()) return it->second;
    auto c = std::make_shared<AnimatorController>();
    c->load(contentPath(path));
    // A model that does not load is reported by each animator that plays it (naming its object).
    std::string error;
    if (!c->model().empty()) {
        if (auto model = ModelAssets::get(c->model(), error))
            for (const std::string& problem : c->bindModel(std::move(model)))
                logError(problem, "; that part plays nothing");
    }
    controllers_.emplace(path, c);
    return c;
}

void AnimationService::add(Animator& a) {
    if (a.serviceIndex_ >= 0) return;
    a.serviceIndex_ = int(animators_.size());
    animators_.push_back(&a);
}

void AnimationService::remove(Animator& a) {
    if (a.serviceIndex_ < 0) return;
    Animator* last = animators_.back();
    animators_[std::size_t(a.serviceIndex_)] = last;
    last->serviceIndex_ = a.serviceIndex_;
    animators_.pop_back();
    a.serviceIndex_ = -1;
}

void AnimationService::animation(World&, float dt) {
    // An event may disable or destroy animators (destruction waits for the frame's end, and a
    // disabled one leaves the list by swap), so walk by index and re-check the bound.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        a->step(dt);
        if (i < animators_.size() && animators_[i] != a) --i;
    }
}

}  // namespace platform
