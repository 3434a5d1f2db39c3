/*
 * Registers a probe's settings and its RenderProbe method, and counts the requests made while the
 * probe is enabled and active.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(ReflectionProbe, Component) {
    t.field("resolution", &ReflectionProbe::resolution);
    t.field("intensity", &ReflectionProbe::intensity);
    t.method("RenderProbe", &ReflectionProbe::renderProbe);
}

void ReflectionProbe::renderProbe() {
    if (!isActiveAndEnabled()) {
        logDebug("ReflectionProbe on '", gameObject()->name(), "': not rendered, it is switched off or inactive");
        return;
    }
    // Refused requests have returned above and are not counted.
    ++renderCount_;
}

}  // namespace platform
