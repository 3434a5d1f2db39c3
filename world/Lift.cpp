/*
 * Alternates between two action lists, with IsUp remembering which comes next.
 */
#include "world/Lift.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(Lift, platform::Component) {
    t.field("IsUp", &Lift::IsUp);
    t.field("LiftUp", &Lift::LiftUp);
    t.field("LiftDown", &Lift::LiftDown);
    t.method("LiftButton", &Lift::LiftButton);
}

void Lift::LiftButton() {
    if (IsUp) {
        // The flag flips before the raise, so actions that read it see the new value.
        IsUp = false;
        LiftUp.raise();
    } else {
        IsUp = true;
        LiftDown.raise();
    }
}

}  // namespace gloam
