/*
 * Registers the component with no fields or methods, as its type is all it offers.
 */
#include "ai/squad/IAmPlayer.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(IAmPlayer, platform::Component) {}

}  // namespace gloam
