/*
 * Registers the light's fields by name and keeps the light in the world's list of enabled lights
 * from onEnable until onDisable.
 */
#include "platform/render/Light.h"

#include "platform/core/Registration.h"
#include "platform/render/EnabledComponents.h"

namespace platform {

GLOAM_COMPONENT(Light, Component) {
    t.field("type", &Light::lightType);
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("range", &Light::range);
    t.field("spotAngle", &Light::spotAngle);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
}

void Light::onEnable() { world().service<EnabledComponents<Light>>().add(*this); }

void Light::onDisable() {
    // The lookup may give null, in which case there is no list to leave.
    if (auto* lights = world().findService<EnabledComponents<Light>>()) lights->remove(*this);
}

}  // namespace platform
