/*
 * Works out an element's rectangle on demand by climbing the hierarchy: rect() asks areaOf() for
 * the parent's area, and areaOf() calls rect() again on the nearest ancestor that has one, until a
 * root canvas or the top ends the climb. No result is stored, so a changed anchor or parent shows
 * at the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Registration.h"
#include "platform/ui/Canvas.h"

namespace platform {

GLOAM_COMPONENT(RectTransform, Component) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

UiRect RectTransform::layout(const UiRect& parent, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                             const glm::vec2& pivot, const glm::vec2& anchoredPosition, const glm::vec2& sizeDelta) {
    // With anchors 0 and 1 across a 200-wide parent at 0, sizeDelta -20 and pivot 0.5, size
    // becomes 180, the pivot lands at 100 and the left edge at 10.
    const glm::vec2 lo = parent.min + anchorMin * parent.size;
    const glm::vec2 hi = parent.min + anchorMax * parent.size;
    const glm::vec2 size = hi - lo + sizeDelta;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    return {pivotAt - pivot * size, size};
}

UiRect RectTransform::areaOf(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->parentObject()) {
        if (const Canvas* c = g->getComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
        if (const RectTransform* r = g->getComponent<RectTransform>()) return r->rect();
    }
    return {};
}

UiRect RectTransform::rect() const {
    if (const Canvas* c = gameObject()->getComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
    const GameObject* parent = gameObject()->parentObject();
    const UiRect area = parent ? areaOf(*parent) : UiRect{};
    return layout(area, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

glm::vec2 RectTransform::pivotPosition() const {
    const UiRect r = rect();
    return r.min + pivot * r.size;
}

// Adding the difference is enough because layout() moves the pivot one for one with
// anchoredPosition.
void RectTransform::setPivotPosition(const glm::vec2& canvasPoint) { anchoredPosition += canvasPoint - pivotPosition(); }

const Canvas* RectTransform::canvas() const { return gameObject()->getComponentInParent<Canvas>(); }

}  // namespace platform
