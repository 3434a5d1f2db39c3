#pragma once
// A hurt sound: the scene calls ProduceSound when the object is hurt, and one of `HurtSound`
// plays at random on the object's audio source, over whatever it plays already.

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace gloam {

class SoundOnDamage : public platform::Component {
public:
    std::vector<platform::AssetRef> HurtSound;
    platform::Ref<platform::AudioSource> aud;  // the object's own, found at start

    void start() override;
    void ProduceSound();

private:
    bool saidSilent_ = false;
};

}  // namespace gloam
