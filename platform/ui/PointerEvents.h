#pragma once
// What the event system tells interface components about a pointer (a finger or the mouse),
// and the small interfaces a component derives from to hear it. The event system delivers each
// event to the first active and enabled component implementing the interface on the object hit,
// or failing that on its nearest ancestor that has one.

#include <glm/glm.hpp>

namespace platform {

class GameObject;

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.f};       // screen pixels, origin at the lower-left corner, y up
    glm::vec2 pressPosition{0.f};  // where this pointer went down
    glm::vec2 delta{0.f};          // movement since the pointer's previous event
    // The object of the topmost graphic under the pointer now; nullptr over empty screen.
    // Valid during the call only.
    GameObject* hit = nullptr;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

// Receives every move of a pointer that went down on it, until it goes up.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& event) = 0;
};

// Receives the release of a pointer that went down on it, wherever it is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

// Receives a press and release that both happened on it.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

}  // namespace platform
