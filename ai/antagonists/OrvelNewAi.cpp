#include "ai/antagonists/OrvelNewAi.h"

#include "platform/core/Registration.h"

namespace gloam {

GLOAM_COMPONENT(OrvelNewAi, platform::Component) {
    t.field("isInFov", &OrvelNewAi::isInFov);
    t.field("alertByOthers", &OrvelNewAi::alertByOthers);
}

}  // namespace gloam
