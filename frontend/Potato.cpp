/*
 * Registers the marker component, which has no fields or methods to expose.
 */
#include "frontend/Potato.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(Potato, platform::Component) {}

}  // namespace gloam
