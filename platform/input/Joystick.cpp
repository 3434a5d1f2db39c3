/*
 * Turns one finger's drag on a UI element into values for two input axes. A press stores the
 * pointer id, the element's anchored position and the press point in canvas units. Drags with that
 * id work out the offset from those stored points, move the element and write the axes. Lifting
 * that finger or disabling the component puts the element back and writes zeros. Drags and
 * releases have no effect until a press has been accepted.
 */
#include "platform/input/Joystick.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

GLOAM_COMPONENT(Joystick, Component) {
    t.field("movementRange", &Joystick::movementRange);
    t.field("axesToUse", &Joystick::axesToUse);
    t.field("horizontalAxisName", &Joystick::horizontalAxisName);
    t.field("verticalAxisName", &Joystick::verticalAxisName);
}

void Joystick::onPointerDown(const PointerEvent& event) {
    // A second finger on a held stick is not its finger.
    if (pressed_) return;
    RectTransform* rect = gameObject()->getComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) {
        logWarning("input: joystick '", gameObject()->name(), "' has no rectangle inside a canvas; it does not move");
        return;
    }
    // The negated test also refuses NaN. follow() divides by this range, so zero must not get past
    // here.
    if (!(movementRange > 0)) {
        logWarning("input: joystick '", gameObject()->name(), "' has a movement range of ", movementRange,
                   "; it needs a positive one and does not move");
        return;
    }
    pressed_ = true;
    pointerId_ = event.pointerId;
    restPosition_ = rect->anchoredPosition;
    pressPoint_ = canvas->screenToCanvas(event.position);
}

void Joystick::onDrag(const PointerEvent& event) {
    if (pressed_ && event.pointerId == pointerId_) follow(event.position);
}

void Joystick::onPointerUp(const PointerEvent& event) {
    if (pressed_ && event.pointerId == pointerId_) springBack();
}

void Joystick::onDisable() {
    if (pressed_) springBack();
}

void Joystick::follow(const glm::vec2& screenPoint) {
    RectTransform* rect = gameObject()->getComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    glm::vec2 offset = canvas->screenToCanvas(screenPoint) - pressPoint_;
    if (axesToUse == JoystickAxes::OnlyHorizontal) offset.y = 0.f;
    if (axesToUse == JoystickAxes::OnlyVertical) offset.x = 0.f;
    const float length = glm::length(offset);
    // Shortens the offset but keeps its direction: with a range of 100, (300, 400) has length 500
    // and becomes (60, 80), so the axes read (0.6, 0.8).
    if (length > movementRange) offset *= movementRange / length;
    rect->anchoredPosition = restPosition_ + offset;
    writeAxes(offset / movementRange);
}

void Joystick::writeAxes(const glm::vec2& value) {
    Input& input = world().service<Input>();
    // An axis that is switched off is not written at all, not even with 0, so another control can
    // drive it.
    if (axesToUse != JoystickAxes::OnlyVertical) input.setAxis(horizontalAxisName, value.x);
    if (axesToUse != JoystickAxes::OnlyHorizontal) input.setAxis(verticalAxisName, value.y);
}

void Joystick::springBack() {
    pressed_ = false;
    if (RectTransform* rect = gameObject()->getComponent<RectTransform>()) rect->anchoredPosition = restPosition_;
    writeAxes({0.f, 0.f});
}

}  // namespace platform
