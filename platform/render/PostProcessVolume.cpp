/*
 * Registers the volume's fields and keeps the world's list of enabled volumes current, adding this
 * one in onEnable and removing it in onDisable.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/core/Registration.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(PostProcessVolume, Component) {
    t.field("isGlobal", &PostProcessVolume::isGlobal);
    t.field("weight", &PostProcessVolume::weight);
    t.field("priority", &PostProcessVolume::priority);
    t.field("profile", &PostProcessVolume::profile);
}

void PostProcessVolume::onEnable() { world().service<EnabledComponents<PostProcessVolume>>().add(*this); }

void PostProcessVolume::onDisable() {
    // The lookup can give null, in which case there is nothing to remove.
    if (auto* volumes = world().findService<EnabledComponents<PostProcessVolume>>()) volumes->remove(*this);
}

}  // namespace platform
