/*
 * Adds one finger's movement to two input axes. The first press claims the pad for its pointer id,
 * and drags with that id are converted to canvas units, scaled and added until that finger lifts
 * or the component is disabled.
 */
#include "platform/input/Touchpad.h"

#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

GLOAM_COMPONENT(Touchpad, Component) {
    t.field("sensitivity", &Touchpad::sensitivity);
    t.field("horizontalAxisName", &Touchpad::horizontalAxisName);
    t.field("verticalAxisName", &Touchpad::verticalAxisName);
}

void Touchpad::onPointerDown(const PointerEvent& event) {
    if (pressed_) return;
    pressed_ = true;
    pointerId_ = event.pointerId;
}

void Touchpad::onDrag(const PointerEvent& event) {
    if (!pressed_ || event.pointerId != pointerId_) return;
    const RectTransform* rect = gameObject()->getComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    // Canvas units, so a swipe across the same share of any screen turns as far.
    const float perPixel = canvas ? 1.f / canvas->pixelsPerUnit() : 1.f;
    Input& input = world().service<Input>();
    // With 2 pixels per canvas unit and a sensitivity of 0.1, a drag of 40 pixels adds 40 * 0.5 *
    // 0.1 = 2.
    input.addAxisDelta(horizontalAxisName, event.delta.x * perPixel * sensitivity);
    input.addAxisDelta(verticalAxisName, event.delta.y * perPixel * sensitivity);
}

void Touchpad::onPointerUp(const PointerEvent& event) {
    if (event.pointerId == pointerId_) pressed_ = false;
}

}  // namespace platform
