/*
 * Plays one animator state after a delay: start looks up the object's Animator once and schedules
 * AnimCall by its registered name, so that name and the string given to invoke must stay the same;
 * without an Animator, AnimCall logs a warning instead.
 */
#include "level/AnimationCaller.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(AnimationCaller, Component) {
    t.field("StateName", &AnimationCaller::StateName);
    t.field("Delay", &AnimationCaller::Delay);
    t.method("AnimCall", &AnimationCaller::AnimCall);
}

void AnimationCaller::start() {
    animator_ = gameObject()->getComponent<Animator>();
    invoke("AnimCall", Delay);
}

void AnimationCaller::AnimCall() {
    Animator* animator = animator_.get();
    if (!animator) {
        logWarning("AnimationCaller on '", gameObject()->name(), "': the object has no Animator; state '", StateName,
                   "' is not played");
        return;
    }
    animator->play(StateName);
}

}  // namespace gloam
