/*
 * Passes a pointer click, or a call to press by its registered name, on to onClick while the
 * button is interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(Button, Selectable) {
    t.field("onClick", &Button::onClick);
    t.method("press", &Button::press);
}

bool Button::press() {
    if (!isInteractable()) return false;
    onClick.raise();
    return true;
}

void Button::onPointerClick(const PointerEvent&) { press(); }

}  // namespace platform
