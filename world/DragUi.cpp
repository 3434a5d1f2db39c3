/*
 * Moves an on-screen control to wherever the finger presses or drags. Start caches the control's
 * rectangle and resting position; both pointer events then go through one placement routine, which
 * converts the screen point to canvas units. Until start has found a rectangle, dragging and
 * restoring do nothing.
 */
#include "world/DragUi.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/ui/Canvas.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(DragUi, platform::Component) {
    t.field("Stick", &DragUi::Stick);
    t.field("CurrentEventCamera", &DragUi::CurrentEventCamera);
    t.method("RestoreToDefault", &DragUi::RestoreToDefault);
}

void DragUi::start() {
    Image* stick = Stick.get();
    _stickTransform = stick ? stick->gameObject()->getComponent<RectTransform>() : nullptr;
    if (RectTransform* rect = _stickTransform.get()) {
        _initialStickPosition = rect->anchoredPosition;
        _intermediateStickPosition = rect->anchoredPosition;
    } else {
        logWarning("DragUi on '", gameObject()->name(),
                   "': field Stick names no picture with a rectangle; dragging here moves nothing");
    }
    _oneOverMovementRange = 1.f;
}

void DragUi::onPointerDown(const PointerEvent& event) { placeAt(event.position); }

void DragUi::onDrag(const PointerEvent& event) { placeAt(event.position); }

// Both canvas modes lie flat on the screen, so the point where the pointer meets the control's
// plane is the pointer's screen point in canvas units.
void DragUi::placeAt(const glm::vec2& screenPoint) {
    RectTransform* rect = _stickTransform.get();
    if (!rect) return;
    const Canvas* canvas = rect->canvas();
    if (!canvas) {
        logWarning("DragUi on '", gameObject()->name(), "': Stick '", rect->gameObject()->name(),
                   "' is under no canvas; it stays where it is");
        return;
    }
    // The pivot itself goes under the finger, with no grab offset kept, so a press off the pivot
    // makes the control jump. The anchored position is read back only after the move, so the
    // stored copy matches it.
    rect->setPivotPosition(canvas->screenToCanvas(screenPoint));
    _intermediateStickPosition = rect->anchoredPosition;
}

void DragUi::RestoreToDefault() {
    RectTransform* rect = _stickTransform.get();
    if (!rect) return;
    rect->anchoredPosition = _initialStickPosition;
    _intermediateStickPosition = _initialStickPosition;
}

}  // namespace gloam
