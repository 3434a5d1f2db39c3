#pragma once
// One finger (or the mouse's left button) on the screen, as game code reads it in a frame.

#include <glm/glm.hpp>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable while the finger is down; the lowest free number when it goes down.
    int fingerId = 0;
    glm::vec2 position{0.f};       // screen pixels, origin at the lower-left corner, y up
    glm::vec2 deltaPosition{0.f};  // movement in this frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace platform
