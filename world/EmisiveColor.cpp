/*
 * Gives a renderer a new random, fully saturated emission colour every frame, dimmed as world time
 * grows. Start falls back to the object's own renderer and switches the component off if there is
 * none.
 */
#include "world/EmisiveColor.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(EmisiveColor, platform::Component) { t.field("mat", &EmisiveColor::mat); }

namespace {
Color fromHsv(float h, float s, float v) {
    // A hue of 1 wraps to 0; otherwise it would land in sector 6 and come out magenta instead of
    // red.
    const float h6 = (h >= 1.f ? 0.f : h) * 6.f;
    const int sector = int(h6);
    const float f = h6 - float(sector);
    const float p = v * (1.f - s), q = v * (1.f - s * f), u = v * (1.f - s * (1.f - f));
    switch (sector) {
        case 0: return {v, u, p, 1.f};
        case 1: return {q, v, p, 1.f};
        case 2: return {p, v, u, 1.f};
        case 3: return {p, q, v, 1.f};
        case 4: return {u, p, v, 1.f};
        default: return {v, p, q, 1.f};
    }
}
}  // namespace

void EmisiveColor::start() {
    if (!mat) mat = gameObject()->getComponent<MeshRenderer>();
    if (!mat) {
        logWarning("emissive lamp '", gameObject()->name(), "': no renderer to glow; it stays dark");
        setEnabled(false);
    }
}

void EmisiveColor::update() {
    if (!mat) return;
    Random& random = world().random();
    const float h = random.value();
    const float v = random.range(0.5f, 1.f);
    Color c = fromHsv(h, 1.f, v);
    // At the very first frame no time has passed yet; the colour is shown undimmed then.
    const float t = float(world().time().time());
    // Dividing by elapsed seconds turns a channel of 0.8 into 0.08 at 10 s, but brightens it
    // during the first second.
    if (t > 0.f) c = {c.r / t, c.g / t, c.b / t, c.a / t};
    mat->material.setColor("_EmissionColor", c);
}

}  // namespace gloam
