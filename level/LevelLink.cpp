/*
 * Forwards LevelClear to the gamecontroller in the loaded scenes, searching for it on every call
 * instead of storing it; if none is found, the warning names the call that was dropped.
 */
#include "level/LevelLink.h"

#include "level/gamecontroller.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(LevelLink, platform::Component) { t.method("LevelClear", &LevelLink::LevelClear); }

gamecontroller* LevelLink::controller(const char* call) const {
    auto* found = world().findObjectOfType<gamecontroller>();
    if (!found)
        platform::logWarning("LevelLink on '", gameObject()->name(),
                             "': no active gamecontroller in the loaded scenes; ", call, " is not passed on");
    return found;
}

void LevelLink::LevelClear() {
    if (gamecontroller* c = controller("LevelClear")) c->LevelClear();
}

}  // namespace gloam
