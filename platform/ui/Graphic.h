#pragma once
// Base of everything the interface draws (pictures and texts): a colour, a rectangle from the
// object's RectTransform, and whether the pointer can hit it.

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether the pointer can hit this graphic; when false it lets the pointer through.
    bool raycastTarget = true;

    // The colour with the state colour of a widget on the same object and the alpha of the canvas
    // groups above it multiplied in (what is drawn).
    Color effectiveColor() const;
    // The RectTransform on the same object; without one the graphic has no area.
    const RectTransform* rectTransform() const;
    UiRect rect() const;
    const Canvas* canvas() const;

    // Whether a point in canvas units lies on this graphic (its rectangle, and for pictures
    // their opaque parts).
    virtual bool hitTest(const glm::vec2& canvasPoint) const;

protected:
    Graphic() = default;
};

}  // namespace platform
