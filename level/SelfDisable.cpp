/*
 * Deactivates its object a fixed time after each enabling, and start either schedules the object's
 * destruction or, with DontDestroy set, schedules the same deactivation once more.
 */
#include "level/SelfDisable.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(SelfDisable, platform::Component) {
    t.field("disabletime", &SelfDisable::disabletime);
    t.field("DontDestroy", &SelfDisable::DontDestroy);
    t.method("DisableSelf", &SelfDisable::DisableSelf);
}

namespace {
constexpr float kShowSeconds = 1.f;
}

void SelfDisable::start() {
    if (DontDestroy) invoke("DisableSelf", kShowSeconds);
    else world().destroy(gameObject(), disabletime);
}

void SelfDisable::onEnable() { invoke("DisableSelf", kShowSeconds); }

void SelfDisable::DisableSelf() { gameObject()->setActive(false); }

}  // namespace gloam
