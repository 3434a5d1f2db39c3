/*
 * Renders the assigned probe from start(), and does nothing when no probe is set.
 */
#include "frontend/Reflection.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(Reflection, platform::Component) { t.field("ReflectionProbe", &Reflection::ReflectionProbe); }

void Reflection::start() {
    if (platform::ReflectionProbe* probe = ReflectionProbe.get()) probe->renderProbe();
}

}  // namespace gloam
