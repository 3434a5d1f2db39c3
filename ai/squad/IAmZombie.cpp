#include "ai/squad/IAmZombie.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(IAmZombie, platform::Component) {}

}  // namespace gloam
