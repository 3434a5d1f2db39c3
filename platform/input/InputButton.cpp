/*
 * Turns pointer presses on a widget into a hold on a named Input button, from the pointer's down
 * until the same pointer's up or the component being disabled.
 */
#include "platform/input/InputButton.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"

namespace platform {

GLOAM_COMPONENT(InputButton, Component) { t.field("buttonName", &InputButton::buttonName); }

std::uint64_t InputButton::holder() const { return handle().key(); }

void InputButton::onPointerDown(const PointerEvent& event) {
    if (pressed_) return;
    if (buttonName.empty()) {
        logWarning("input: on-screen button '", gameObject()->name(), "' has no buttonName; the press is ignored");
        return;
    }
    pressed_ = true;
    pointerId_ = event.pointerId;
    heldName_ = buttonName;
    world().service<Input>().pressButton(heldName_, holder());
}

void InputButton::onPointerUp(const PointerEvent& event) {
    // With two fingers on the button, only the first one's lift counts, since later downs are
    // ignored while pressed_ is set.
    if (pressed_ && event.pointerId == pointerId_) release();
}

void InputButton::onDisable() {
    if (pressed_) release();
}

void InputButton::release() {
    pressed_ = false;
    world().service<Input>().releaseButton(heldName_, holder());
}

}  // namespace platform
