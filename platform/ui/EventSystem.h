#pragma once
// Routes pointers (fingers, the mouse) to the interface. A pointer hits the topmost graphic
// under it in draw order that is active, enabled, a raycast target, inside its rectangle (and
// opaque enough where its picture is known) and not under a canvas group that lets the pointer
// through. Down, drag, up and click then go to the components on that object, or its nearest
// ancestor, that implement the matching handler. One per world; the input step feeds it.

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

    void shutdown(World&) override;

private:
    struct Pointer {
        int id = 0;
        glm::vec2 pressPosition{0.f};
        glm::vec2 lastPosition{0.f};
        Ref<GameObject> dragTarget;
        Ref<GameObject> upTarget;
        Ref<GameObject> clickTarget;
    };
    Pointer* findPointer(int pointerId);

    World& world_;
    std::vector<Pointer> pointers_;
};

}  // namespace platform
