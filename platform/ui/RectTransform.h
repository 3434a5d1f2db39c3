#pragma once
// The rectangle of an interface element, laid out in its parent's rectangle: the anchors mark
// fractions of the parent's area, sizeDelta is what the element adds to the distance between
// its anchors, and anchoredPosition places its pivot relative to the anchors' reference point.
// It sits beside the object's Transform, which the interface layout does not read.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    // The element's rectangle in canvas units, from the chain of parents up to the root canvas.
    // On a root canvas's object it is the canvas's whole area.
    UiRect rect() const;
    // The pivot's place in canvas units; setting it moves anchoredPosition, not the anchors.
    glm::vec2 pivotPosition() const;
    void setPivotPosition(const glm::vec2& canvasPoint);
    // The nearest canvas on this object or above it; nullptr outside any canvas.
    const Canvas* canvas() const;

    // The area the children of `object` lay out in: a root canvas's area, the object's own
    // rectangle, or (for a plain object between elements) its parent's area. Outside any
    // canvas it is an empty rectangle at the origin.
    static UiRect areaOf(const GameObject& object);
    // Lays out a child rectangle in `parent` (the engine's layout rule, usable without objects).
    static UiRect layout(const UiRect& parent, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                         const glm::vec2& pivot, const glm::vec2& anchoredPosition, const glm::vec2& sizeDelta);
};

}  // namespace platform
