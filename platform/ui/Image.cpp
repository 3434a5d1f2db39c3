/*
 * Registers the picture's fields, keeps its fill amount within 0 to 1 and refines the hit test by
 * the sprite's alpha.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/core/Registration.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace platform {

struct ImageFields {
    static void describe(TypeBuilder<Image>& t) {
        t.field("sprite", &Image::sprite);
        t.field("type", &Image::type);
        t.field("fillMethod", &Image::fillMethod);
        // Binds the member itself rather than setFillAmount, so a value set through the field is
        // not clamped here; fillAmount() clamps again on reading.
        t.field("fillAmount", &Image::fillAmount_);
        t.field("fillOrigin", &Image::fillOrigin);
        t.field("fillClockwise", &Image::fillClockwise);
        t.field("preserveAspect", &Image::preserveAspect);
        t.field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
        t.method("setFillAmount", &Image::setFillAmount);
        t.method("setSprite", &Image::setSprite);
    }
};

GLOAM_COMPONENT(Image, Graphic) { ImageFields::describe(t); }

float Image::fillAmount() const { return std::clamp(fillAmount_, 0.f, 1.f); }

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

bool Image::hitTest(const glm::vec2& canvasPoint) const {
    const RectTransform* area = rectTransform();
    if (!area) return false;
    const UiRect r = area->rect();
    if (!r.contains(canvasPoint)) return false;
    // With no threshold the rectangle alone decides, which spares the sprite lookup.
    if (alphaHitTestMinimumThreshold <= 0) return true;
    const SpriteAlpha* pixels = sprite.empty() ? nullptr : world().service<UiService>().spriteAlpha(sprite.path);
    // Maps the point to a 0 to 1 position in the rectangle: for min (100, 50) and size (200, 100),
    // the point (150, 100) samples at (0.25, 0.5). Unknown pixels count as fully opaque.
    const float alpha = pixels && r.size.x > 0 && r.size.y > 0 ? pixels->sample((canvasPoint - r.min) / r.size) : 1.f;
    return alpha >= alphaHitTestMinimumThreshold;
}

}  // namespace platform
