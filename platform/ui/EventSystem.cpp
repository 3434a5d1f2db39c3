/*
 * Turns raw pointer positions into handler calls on interface objects. pointerDown records which
 * objects will receive the drag, the release and the click; pointerMove and pointerUp then work
 * from that record, so a drag stays with its target after the pointer slides off it. Hovering is
 * kept apart from held pointers and is resolved only when isPointerOver asks. The records are
 * brought up to date before a handler runs, since a handler may call back into this class.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiService.h"

namespace platform {
namespace {

// The first active and enabled component of `object` that implements H.
template <class H>
H* handlerOn(GameObject* object) {
    if (!object) return nullptr;
    // Inactive or disabled components are passed over, so handlerObject can climb past them to a
    // working handler on an ancestor.
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

bool within(const GameObject* object, const GameObject& root) {
    for (const GameObject* g = object; g; g = g->parentObject())
        if (g == &root) return true;
    return false;
}

// The object itself or its nearest ancestor that has a handler H.
template <class H>
GameObject* handlerObject(GameObject* from) {
    for (GameObject* g = from; g; g = g->parentObject())
        if (handlerOn<H>(g)) return g;
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

Graphic* EventSystem::raycast(const glm::vec2& screenPoint) {
    const std::vector<UiDrawItem>& items = world_.service<UiService>().drawOrder();
    const Canvas* layer = nullptr;
    glm::vec2 canvasPoint{0.f};
    // Walks the draw order backwards, because what is drawn last lies on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        // The canvas point is worked out again only when the layer changes, as neighbouring items
        // usually share one and the conversion climbs to the root canvas.
        if (it->layer != layer) {
            layer = it->layer;
            canvasPoint = layer->screenToCanvas(screenPoint);
        }
        // A graphic under a group that lets the pointer through is skipped and the search goes on
        // beneath it.
        if (g->hitTest(canvasPoint) && CanvasGroup::blocksRaycastsOf(*g->gameObject())) return g;
    }
    return nullptr;
}

GameObject* EventSystem::hitObject(const glm::vec2& screenPoint) {
    Graphic* hit = raycast(screenPoint);
    return hit ? hit->gameObject() : nullptr;
}

EventSystem::Pointer* EventSystem::findPointer(int pointerId) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointerId; });
    return it == pointers_.end() ? nullptr : &*it;
}

bool EventSystem::isPressed(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == pointerId; });
}

void EventSystem::pointerDown(int pointerId, const glm::vec2& screenPoint) {
    // A press whose release never came is released where it was last seen.
    if (const Pointer* stale = findPointer(pointerId)) pointerUp(pointerId, stale->lastPosition);
    Graphic* hit = raycast(screenPoint);
    GameObject* hitObject = hit ? hit->gameObject() : nullptr;
    Pointer p;
    p.id = pointerId;
    p.pressPosition = p.lastPosition = screenPoint;
    // The three targets are looked up separately and may be different objects: a press on a label
    // can click the button around it and drag a panel further up.
    p.dragTarget.reset(handlerObject<DragHandler>(hitObject));
    p.upTarget.reset(handlerObject<PointerUpHandler>(hitObject));
    p.clickTarget.reset(handlerObject<PointerClickHandler>(hitObject));
    p.pressedOn.reset(hitObject);
    p.over.reset(hitObject);
    // Stored before the handler is called, so isPressed and isPressing already hold inside
    // onPointerDown.
    pointers_.push_back(p);
    PointerEvent e{pointerId, screenPoint, screenPoint, {0.f, 0.f}, hitObject};
    if (auto* h = handlerOn<PointerDownHandler>(handlerObject<PointerDownHandler>(hitObject))) h->onPointerDown(e);
}

void EventSystem::pointerMove(int pointerId, const glm::vec2& screenPoint) {
    Pointer* p = findPointer(pointerId);
    // A move to the same position sends no drag and leaves the object under the pointer as it was
    // last worked out.
    if (!p || p->lastPosition == screenPoint) return;
    const glm::vec2 delta = screenPoint - p->lastPosition;
    p->lastPosition = screenPoint;
    GameObject* over = hitObject(screenPoint);
    p->over.reset(over);
    GameObject* target = p->dragTarget.get();
    // Copied out because the handler may add or remove pointers, which would leave p dangling.
    const glm::vec2 pressPosition = p->pressPosition;
    if (auto* h = handlerOn<DragHandler>(target)) h->onDrag({pointerId, screenPoint, pressPosition, delta, over});
}

GameObject* EventSystem::pointerUp(int pointerId, const glm::vec2& screenPoint) {
    Pointer* found = findPointer(pointerId);
    if (!found) return nullptr;
    // Erasing invalidates found, so the handlers work from a copy. With the record already gone,
    // isPressed is false for this pointer while they run.
    const Pointer p = *found;
    pointers_.erase(pointers_.begin() + (found - pointers_.data()));
    Graphic* hit = raycast(screenPoint);
    GameObject* hitObject = hit ? hit->gameObject() : nullptr;
    const PointerEvent e{pointerId, screenPoint, p.pressPosition, screenPoint - p.lastPosition, hitObject};
    if (auto* h = handlerOn<PointerUpHandler>(p.upTarget.get())) h->onPointerUp(e);
    GameObject* clicked = p.clickTarget.get();
    // The release must resolve to the same click handler as the press, not to the same graphic:
    // pressing a button's label and releasing on its background still clicks, while releasing
    // outside it does not.
    if (!clicked || handlerObject<PointerClickHandler>(hitObject) != clicked) return nullptr;
    auto* h = handlerOn<PointerClickHandler>(clicked);
    if (!h) return nullptr;
    h->onPointerClick(e);
    // Tells that the handler was called, not that it acted: a Button that is not interactable
    // ignores the click, yet is returned.
    return clicked;
}

GameObject* EventSystem::click(const glm::vec2& screenPoint, int pointerId) {
    pointerDown(pointerId, screenPoint);
    return pointerUp(pointerId, screenPoint);
}

void EventSystem::pointerHover(const glm::vec2& screenPoint) {
    hovering_ = true;
    hoverPosition_ = screenPoint;
    // Forgetting the frame makes the next isPointerOver cast again, even when the mouse moves
    // twice within one frame.
    hoveredFrame_ = -1;
}

void EventSystem::pointerLeave() {
    hovering_ = false;
    hovered_.reset(nullptr);
}

bool EventSystem::isPointerOver(const GameObject& target) {
    if (hovering_) {
        const std::int64_t frame = world_.time().frameCount();
        // Many widgets may ask in one frame; they share a single raycast.
        if (hoveredFrame_ != frame) {
            hovered_.reset(hitObject(hoverPosition_));
            hoveredFrame_ = frame;
        }
        if (within(hovered_.get(), target)) return true;
    }
    // Held pointers are judged by the object found at their last press or move, without a new
    // raycast.
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const Pointer& p) { return within(p.over.get(), target); });
}

bool EventSystem::isPressing(const GameObject& target) const {
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) {
        // Both tests apply to the same pointer. Sliding off the target ends the press state, and
        // sliding back on resumes it.
        return within(p.pressedOn.get(), target) && within(p.over.get(), target);
    });
}

void EventSystem::shutdown(World&) {
    pointers_.clear();
    pointerLeave();
}

}  // namespace platform
