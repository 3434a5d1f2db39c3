/*
 * Plays one random clip per call on the audio source found at start, and goes quiet after a single
 * warning when there is nothing to play.
 */
#include "ai/squad/SoundOnDamage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(SoundOnDamage, platform::Component) {
    t.field("HurtSound", &SoundOnDamage::HurtSound);
    t.field("aud", &SoundOnDamage::aud);
    t.method("ProduceSound", &SoundOnDamage::ProduceSound);
}

void SoundOnDamage::start() { aud = gameObject()->getComponent<AudioSource>(); }

void SoundOnDamage::ProduceSound() {
    if (HurtSound.empty() || !aud) {
        if (!saidSilent_)
            logWarning("SoundOnDamage on '", gameObject()->name(), "': ",
                       HurtSound.empty() ? "HurtSound is empty" : "no AudioSource on the object", "; hurts stay silent");
        saidSilent_ = true;
        return;
    }
    // The index must stay below the list size: three clips give 0 to 2. The empty list has already
    // returned above.
    aud->playOneShot(HurtSound[std::size_t(world().random().range(0, int(HurtSound.size())))]);
}

}  // namespace gloam
