/*
 * Registers the layer's anti-aliasing mode and its source layer under their field names.
 */
#include "platform/render/PostProcessLayer.h"

#include "platform/core/Registration.h"

namespace platform {

GLOAM_COMPONENT(PostProcessLayer, Component) {
    t.field("antialiasingMode", &PostProcessLayer::antialiasingMode);
    t.field("settingsFrom", &PostProcessLayer::settingsFrom);
}

}  // namespace platform
