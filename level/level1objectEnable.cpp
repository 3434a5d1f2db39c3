#include "level/level1objectEnable.h"

#include "frontend/LoadWithProgress.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(level1objectEnable, Component) {
    t.field("ProgressBar", &level1objectEnable::ProgressBar);
    t.method("showLevel", &level1objectEnable::showLevel);
}

void level1objectEnable::showLevel(int index) {
    // The loading routine waits on game time: a paused game would never leave.
    world().time().setTimeScale(1.f);
    startRoutine(LoadWithProgress::run(*this, index, {ProgressBar, false, false}, ao_));
}

}  // namespace gloam
