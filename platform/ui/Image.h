#pragma once
// A picture on the interface: a sprite tinted by a colour, drawn whole, sliced, tiled or filled
// to a fraction (a health bar, a radial cooldown). Its alpha hit threshold lets taps through
// the picture's transparent parts where its pixels are known.

#include "platform/core/Value.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
inline EnumNames describeEnum(ImageType*) { return {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}}; }

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
inline EnumNames describeEnum(FillMethod*) {
    return {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
}

class Image : public Graphic {
public:
    AssetRef sprite;  // a picture under content/; empty draws a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where filling starts: for Horizontal 0 left / 1 right, Vertical 0 bottom / 1 top,
    // radial fills 0..3 for the bottom, left, top and right edge.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // A hit needs the picture's alpha at the point to reach this; 0 makes the whole rectangle hit.
    float alphaHitTestMinimumThreshold = 0.f;

    // Fraction drawn by a Filled image, 0..1.
    float fillAmount() const;
    void setFillAmount(float amount);
    void setSprite(const std::string& path) { sprite.path = path; }

    bool hitTest(const glm::vec2& canvasPoint) const override;

private:
    friend struct ImageFields;
    float fillAmount_ = 1.f;
};

}  // namespace platform
