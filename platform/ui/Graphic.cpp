/*
 * Supplies the drawn colour, the area and the basic hit test of a graphic. Area and canvas both
 * come from the RectTransform on the same object; without one the rectangle is empty, the canvas
 * is null and hitTest fails.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

GLOAM_COMPONENT(Graphic, Component) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::effectiveColor() const {
    Color c = color;
    if (const Selectable* widget = gameObject()->getComponent<Selectable>()) {
        const Color tint = widget->stateColor();
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    // Groups affect alpha alone. With a colour alpha of 0.8, a tint alpha of 0.5 and a group at
    // 0.5, the result is 0.2.
    c.a *= CanvasGroup::alphaOf(*gameObject());
    return c;
}

const RectTransform* Graphic::rectTransform() const { return gameObject()->getComponent<RectTransform>(); }

UiRect Graphic::rect() const {
    const RectTransform* r = rectTransform();
    return r ? r->rect() : UiRect{};
}

const Canvas* Graphic::canvas() const {
    const RectTransform* r = rectTransform();
    return r ? r->canvas() : nullptr;
}

bool Graphic::hitTest(const glm::vec2& canvasPoint) const {
    const RectTransform* r = rectTransform();
    return r && r->rect().contains(canvasPoint);
}

}  // namespace platform
