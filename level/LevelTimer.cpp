#include "level/LevelTimer.h"

#include <cmath>

#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

GLOAM_COMPONENT(LevelTimer, platform::Component) { t.field("controller", &LevelTimer::controller); }

void LevelTimer::start() { show(); }

void LevelTimer::update() {
    elapsed_ += world().time().deltaTime();
    show();
}

void LevelTimer::show() {
    // The label rounds to the nearest second, so that is when it changes.
    const long second = std::lround(elapsed_);
    if (second == shownSecond_) return;
    shownSecond_ = second;
    if (gamecontroller* c = controller.get()) c->UpdateLevelTimer(elapsed_);
}

}  // namespace gloam
