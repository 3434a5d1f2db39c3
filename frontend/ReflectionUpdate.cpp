/*
 * Starts a routine that waits 0.2 seconds, then finds the probe beside it and renders it once, or
 * logs a warning when there is none.
 */
#include "frontend/ReflectionUpdate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/render/ReflectionProbe.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(ReflectionUpdate, Component) {}

void ReflectionUpdate::start() { startRoutine(captureLater()); }

Routine ReflectionUpdate::captureLater() {
    co_await WaitForSeconds{0.2f};
    // Looked up after the wait, so a probe added meanwhile still counts.
    if (auto* probe = gameObject()->getComponent<ReflectionProbe>()) {
        probe->renderProbe();
    } else {
        logWarning("ReflectionUpdate on '", gameObject()->name(), "': the object has no ReflectionProbe to capture");
    }
}

}  // namespace gloam
