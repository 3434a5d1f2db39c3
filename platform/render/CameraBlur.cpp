/*
 * Registers the blur's one field, its strength, by name.
 */
#include "platform/render/CameraBlur.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(CameraBlur, Component) { t.field("strength", &CameraBlur::strength); }

}  // namespace platform
