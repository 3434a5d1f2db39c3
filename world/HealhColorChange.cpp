/*
 * Each frame maps the image's fill to one of four colours and writes it back. start() disables the
 * component when the object has no Image.
 */
#include "world/HealhColorChange.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(HealhColorChange, platform::Component) {}

namespace {
constexpr Color bytes(int r, int g, int b) { return {float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, 1.f}; }
}  // namespace

Color HealhColorChange::colourFor(float f, const Color& current) {
    if (f >= 0.75f) return bytes(87, 214, 0);
    // The middle bands are strict at both ends: 0.6 gives yellow, while exactly 0.5 matches no
    // band and falls through to the current colour.
    if (f > 0.5f && f < 0.75f) return bytes(242, 225, 2);
    if (f > 0.25f && f < 0.5f) return bytes(214, 128, 0);
    if (f < 0.25f) return bytes(219, 0, 0);
    return current;
}

void HealhColorChange::start() {
    image = gameObject()->getComponent<Image>();
    if (!image) {
        logWarning("health bar '", gameObject()->name(), "': no Image on the object; its colour is left alone");
        setEnabled(false);
    }
}

void HealhColorChange::update() {
    if (image) image->color = colourFor(image->fillAmount(), image->color);
}

}  // namespace gloam
