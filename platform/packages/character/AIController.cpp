/*
 * Registers the two detection distances under their names; no behaviour is implemented here.
 */
#include "platform/packages/character/AIController.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(AIController, Component) {
    t.field("maxDetectionDistance", &AIController::maxDetectionDistance);
    t.field("minDetectionDistance", &AIController::minDetectionDistance);
}

}  // namespace platform
