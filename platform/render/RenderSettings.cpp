/*
 * Keeps the enabled fog and ambient settings in a list held by the world: onEnable adds to it,
 * onDisable removes from it, and current picks from it the one to use.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Registration.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(RenderSettings, Component) {
    t.field("fog", &RenderSettings::fog);
    t.field("fogMode", &RenderSettings::fogMode);
    t.field("fogColor", &RenderSettings::fogColor);
    t.field("fogDensity", &RenderSettings::fogDensity);
    t.field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.field("ambientLight", &RenderSettings::ambientLight);
}

// Settings in the active scene win wherever they stand in the list; failing that, the first live
// entry is used, and null means there is none.
RenderSettings* RenderSettings::current(const World& world) {
    const auto* all = world.findService<EnabledComponents<RenderSettings>>();
    if (!all) return nullptr;
    RenderSettings* first = nullptr;
    for (const Ref<RenderSettings>& ref : all->items()) {
        RenderSettings* settings = ref.get();
        // An entry whose component no longer exists is passed over.
        if (!settings) continue;
        if (settings->gameObject()->scene() == world.activeScene()) return settings;
        if (!first) first = settings;
    }
    return first;
}

void RenderSettings::onEnable() { world().service<EnabledComponents<RenderSettings>>().add(*this); }

void RenderSettings::onDisable() {
    if (auto* all = world().findService<EnabledComponents<RenderSettings>>()) all->remove(*this);
}

}  // namespace platform
