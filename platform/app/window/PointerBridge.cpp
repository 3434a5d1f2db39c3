/*
 * Follows one button through SDL's events: down_ is true between a left press and its release, and
 * picks whether a motion event drags or hovers. last_ keeps the latest converted position, so
 * release can lift the pointer there without an event of its own.
 */
#include "platform/app/window/PointerBridge.h"

#include "platform/ui/EventSystem.h"

namespace platform {

// In a 640x360 window drawn at 1280x720, point (0, 0) has its centre at 0.5 * 2 = 1 across and 720
// - 1 = 719 up. A window without area leaves the scale at 1 instead of dividing by zero.
glm::vec2 PointerBridge::toPixels(int x, int y, const glm::vec2& window, const glm::vec2& pixels) const {
    const glm::vec2 scale = window.x > 0 && window.y > 0 ? pixels / window : glm::vec2(1.f);
    // Pixel centres, with y counted up from the bottom row.
    return {(float(x) + 0.5f) * scale.x, pixels.y - (float(y) + 0.5f) * scale.y};
}

void PointerBridge::handle(const SDL_Event& event, EventSystem& events, const glm::vec2& window,
                           const glm::vec2& pixels) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            last_ = toPixels(event.button.x, event.button.y, window, pixels);
            down_ = true;
            // While held, the mouse is a pressed pointer rather than a hovering one.
            events.pointerLeave();
            events.pointerDown(0, last_);
            break;
        case SDL_MOUSEMOTION:
            last_ = toPixels(event.motion.x, event.motion.y, window, pixels);
            if (down_) events.pointerMove(0, last_);
            else events.pointerHover(last_);
            break;
        case SDL_MOUSEBUTTONUP:
            // An up with no press on record is dropped; release() may have ended that press
            // already.
            if (event.button.button != SDL_BUTTON_LEFT || !down_) return;
            last_ = toPixels(event.button.x, event.button.y, window, pixels);
            down_ = false;
            events.pointerUp(0, last_);
            events.pointerHover(last_);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) events.pointerLeave();
            break;
        default: break;
    }
}

void PointerBridge::release(EventSystem& events) {
    events.pointerLeave();
    if (!down_) return;
    down_ = false;
    events.pointerUp(0, last_);
}

}  // namespace platform
