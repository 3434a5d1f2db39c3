#pragma once
// The root of a piece of interface: everything under it is laid out in canvas units and drawn
// over the screen. A root canvas covers the whole screen; its size in canvas units follows the
// screen scaled against a reference resolution, so one layout serves every screen. A canvas
// nested in another is laid out by its RectTransform and may sort itself above or below the rest.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Value.h"
#include "platform/ui/UiRect.h"

namespace platform {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
inline EnumNames describeEnum(RenderMode*) { return {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}}; }

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
inline EnumNames describeEnum(UiScaleMode*) { return {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}; }

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher sort orders are drawn later, on top.
    int sortOrder = 0;
    // For a nested canvas: draw with its own sort order instead of inside its parent canvas.
    bool overrideSorting = false;
    UiScaleMode scaleMode = UiScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.f, 1080.f};
    // 0 scales with the screen's width, 1 with its height, between blends the two logarithmically.
    float matchWidthOrHeight = 0.f;
    // Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1.f;

    bool isRootCanvas() const;
    // The root canvas above this one (itself for a root canvas).
    const Canvas& rootCanvas() const;
    // Pixels per canvas unit on the current screen (the root canvas's for a nested one).
    float pixelsPerUnit() const;
    // The canvas's area in canvas units: the whole screen for a root canvas.
    UiRect rect() const;
    glm::vec2 screenToCanvas(const glm::vec2& screenPixels) const { return screenPixels / pixelsPerUnit(); }
    glm::vec2 canvasToScreen(const glm::vec2& canvasPoint) const { return canvasPoint * pixelsPerUnit(); }

    // Pixels per canvas unit for a screen of `screen` pixels, by this canvas's own scaler settings.
    float scaleFor(const glm::vec2& screen) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
