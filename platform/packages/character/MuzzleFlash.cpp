/*
 * Lights the flash at start and lets two clocks run: update() puts the light and renderers out,
 * while the removal is scheduled once for the whole object. The lingering time should be the
 * longer, or the removal cuts the flash short.
 */
#include "platform/packages/character/MuzzleFlash.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

GLOAM_COMPONENT(MuzzleFlash, Component) {
    t.field("flashSeconds", &MuzzleFlash::flashSeconds);
    t.field("lingerSeconds", &MuzzleFlash::lingerSeconds);
}

void MuzzleFlash::start() {
    show(true);
    if (AudioSource* report = gameObject()->getComponent<AudioSource>()) report->Play();
    world().destroy(gameObject(), lingerSeconds);
}

void MuzzleFlash::update() {
    age_ += world().time().deltaTime();
    // The flag lets the switch-off happen once, not on every later frame.
    if (flashing_ && age_ >= flashSeconds) show(false);
}

void MuzzleFlash::show(bool on) {
    flashing_ = on;
    if (Light* light = gameObject()->getComponent<Light>()) light->setEnabled(on);
    gameObject()->forEachComponentInChildren<MeshRenderer>(true, [on](MeshRenderer* glow) { glow->setEnabled(on); });
}

}  // namespace platform
