/*
 * Registers FormationFollower as a component, with no fields of its own.
 */
#include "platform/packages/squad/FormationFollower.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(FormationFollower, Component) {}

}  // namespace platform
