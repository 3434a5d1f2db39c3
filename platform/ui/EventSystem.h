#pragma once
// Routes pointers (fingers, the mouse) to the interface. A pointer hits the topmost graphic
// under it in draw order that is active, enabled, a raycast target, inside its rectangle (and
// opaque enough where its picture is known) and not under a canvas group that lets the pointer
// through. Down, drag, up and click then go to the components on that object, or its nearest
// ancestor, that implement the matching handler. A mouse moving with no button held hovers:
// widgets show it. One per world; the input step feeds it.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {

class GameObject;
class Graphic;
class World;

class EventSystem : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::PointerEvents;
    explicit EventSystem(World& world);

    // The topmost graphic that catches a pointer at `screenPoint` (pixels, origin at the
    // lower-left corner, y up), or nullptr when the pointer would reach the game world.
    Graphic* raycast(const glm::vec2& screenPoint);
    bool isPointerOverUi(const glm::vec2& screenPoint) { return raycast(screenPoint) != nullptr; }

    void pointerDown(int pointerId, const glm::vec2& screenPoint);
    // Moves a pointer; while it is down, its drag target receives the move.
    void pointerMove(int pointerId, const glm::vec2& screenPoint);
    // Releases a pointer; returns the object whose click handler got the click, if any.
    GameObject* pointerUp(int pointerId, const glm::vec2& screenPoint);
    // A press and release at one point, as a tap.
    GameObject* click(const glm::vec2& screenPoint, int pointerId = 0);
    bool isPressed(int pointerId) const;

    // The mouse over the interface with no button held, and the mouse gone from the window.
    void pointerHover(const glm::vec2& screenPoint);
    void pointerLeave();
    // Whether a pointer is over `target` or its descendants: the hovering mouse, or a held
    // pointer where it was last seen.
    bool isPointerOver(const GameObject& target);
    // Whether a pointer went down on `target` (or its descendants) and is over it still.
    bool isPressing(const GameObject& target) const;

    void shutdown(World&) override;

private:
    struct Pointer {
        int id = 0;
        glm::vec2 pressPosition{0.f};
        glm::vec2 lastPosition{0.f};
        Ref<GameObject> dragTarget;
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
        Ref<GameObject> pressedOn;  // what the press hit
        Ref<GameObject> over;       // what the pointer is over now
    };
    Pointer* findPointer(int pointerId);
    GameObject* hitObject(const glm::vec2& screenPoint);

    World& world_;
    std::vector<Pointer> pointers_;
    bool hovering_ = false;
    glm::vec2 hoverPosition_{0.f};
    // What the hovering mouse is over, worked out once a frame: the interface under a still
    // mouse changes when panels open.
    Ref<GameObject> hovered_;
    std::int64_t hoveredFrame_ = -1;
};

}  // namespace platform
