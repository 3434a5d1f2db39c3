/*
 * Turns its object to the current position of `aim` on each update.
 */
#include "ai/squad/AimLookAt.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(AimLookAt, platform::Component) { t.field("aim", &AimLookAt::aim); }

void AimLookAt::update() {
    Transform* point = aim.get();
    if (!point) {
        // update comes back here each frame, so warned_ limits the message to one.
        if (!warned_) logWarning("AimLookAt on '", gameObject()->name(), "': no aim set; the object keeps its facing");
        warned_ = true;
        return;
    }
    transform()->lookAt(point->position());
}

}  // namespace gloam
