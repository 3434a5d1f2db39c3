/*
 * Works out how many pixels one canvas unit covers and what area a canvas has. The scale comes
 * from the outermost canvas above the object and the screen size held by UiService, so
 * pixelsPerUnit ignores a nested canvas's own scaler settings. A canvas is enrolled with UiService
 * while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace platform {

GLOAM_COMPONENT(Canvas, Component) {
    t.field("renderMode", &Canvas::renderMode);
    t.field("sortOrder", &Canvas::sortOrder);
    t.field("overrideSorting", &Canvas::overrideSorting);
    t.field("scaleMode", &Canvas::scaleMode);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("scaleFactor", &Canvas::scaleFactor);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
        if (g->getComponent<Canvas>()) return false;
    return true;
}

// Keeps climbing after a match, so the last canvas found, the outermost, wins.
const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject()->parentObject(); g; g = g->parentObject())
        if (const Canvas* c = g->getComponent<Canvas>()) root = c;
    return *root;
}

float Canvas::scaleFor(const glm::vec2& screen) const {
    if (scaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    // Written as negated tests so that NaN fails them too; the logarithms below then see only
    // positive sizes.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0) || !(screen.x > 0 && screen.y > 0)) return 1.f;
    const float match = glm::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite changes cancel out. A 3840x540 screen against 1920x1080
    // gives 1 and -1; with match 0.5 they blend to 0 and the scale is 1, where averaging the
    // ratios 2 and 0.5 would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::pixelsPerUnit() const { return rootCanvas().scaleFor(world().service<UiService>().screenSize()); }

UiRect Canvas::rect() const {
    // A nested canvas without a RectTransform takes the area of its parent object.
    if (!isRootCanvas()) {
        if (const RectTransform* r = gameObject()->getComponent<RectTransform>()) return r->rect();
        if (GameObject* parent = gameObject()->parentObject()) return RectTransform::areaOf(*parent);
    }
    const glm::vec2 screen = world().service<UiService>().screenSize();
    return {{0.f, 0.f}, screen / scaleFor(screen)};
}

void Canvas::awake() {
    if (scaleMode == UiScaleMode::ScaleWithScreenSize && !(referenceResolution.x > 0 && referenceResolution.y > 0))
        logError("Canvas on '", gameObject()->name(), "': referenceResolution ", referenceResolution.x, "x",
                 referenceResolution.y, " is not positive; the canvas is drawn unscaled");
    if (scaleMode == UiScaleMode::ConstantPixelSize && !(scaleFactor > 0))
        logError("Canvas on '", gameObject()->name(), "': scaleFactor ", scaleFactor,
                 " is not positive; the canvas is drawn unscaled");
}

void Canvas::onEnable() { world().service<UiService>().enrol(*this); }

void Canvas::onDisable() {
    // Withdrawing must not depend on the service being there, hence the lookup that may find none.
    if (UiService* ui = world().findService<UiService>()) ui->withdraw(*this);
}

}  // namespace platform
