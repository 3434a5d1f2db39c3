/*
 * Registers the marker component, which has no fields or methods to expose.
 */
#include "frontend/Low.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(Low, platform::Component) {}

}  // namespace gloam
