/*
 * Switches abc through on_, which holds the state to apply next and not the object's present one.
 */
#include "level/toggleScrpt.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(toggleScrpt, platform::Component) {
    t.field("abc", &toggleScrpt::abc);
    t.method("OnOff", &toggleScrpt::OnOff);
}

void toggleScrpt::OnOff() {
    if (platform::GameObject* target = abc.get()) target->setActive(on_);
    else platform::logWarning("toggleScrpt on '", gameObject()->name(), "': abc is not set; nothing is switched");
    // Flips even when abc is not set.
    on_ = !on_;
}

}  // namespace gloam
