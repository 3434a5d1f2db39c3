#pragma once
// A prop held still until something lets it fall; every impact plays its sound unless the sound
// is already playing.

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace gloam {

class KinematicFalse : public platform::Component {
public:
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::AudioSource> aud;

    void KIFalse();

    void start() override;
    void onCollisionEnter(const platform::Collision& collision) override;
};

}  // namespace gloam
