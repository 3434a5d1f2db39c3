/*
 * start() caches the body and the sound source, KIFalse() hands the body over to physics, and
 * onCollisionEnter() plays the sound.
 */
#include "world/KinematicFalse.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(KinematicFalse, platform::Component) { t.method("KIFalse", &KinematicFalse::KIFalse); }

void KinematicFalse::start() {
    rb = gameObject()->getComponent<Rigidbody>();
    aud = gameObject()->getComponent<AudioSource>();
    if (!rb) logWarning("falling prop '", gameObject()->name(), "': no Rigidbody on the object; it will never fall");
}

void KinematicFalse::KIFalse() {
    if (rb) rb->setKinematic(false);
}

void KinematicFalse::onCollisionEnter(const Collision&) {
    // The sound source is optional; a prop without one lands silently and start() gives no
    // warning.
    if (aud && !aud->isPlaying()) aud->Play();
}

}  // namespace gloam
