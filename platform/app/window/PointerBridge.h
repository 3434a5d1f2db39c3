#pragma once
// Turns the mouse into interface pointer 0, so menus are clickable: the left button presses,
// moves drag and the release clicks; moves with no button held hover. SDL measures in window
// points from the top-left corner; the event system wants target pixels from the bottom-left,
// so positions are scaled and flipped.

#include <SDL.h>
#include <glm/glm.hpp>

namespace platform {

class EventSystem;

class PointerBridge {
public:
    // `window` is the window's size in points, `pixels` the size of what is drawn.
    void handle(const SDL_Event& event, EventSystem& events, const glm::vec2& window, const glm::vec2& pixels);
    // Releases a held button where it was last seen and ends the hover (the window lost the mouse).
    void release(EventSystem& events);

private:
    glm::vec2 toPixels(int x, int y, const glm::vec2& window, const glm::vec2& pixels) const;

    bool down_ = false;
    glm::vec2 last_{0.f};
};

}  // namespace platform
