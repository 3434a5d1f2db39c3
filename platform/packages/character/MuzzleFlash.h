#pragma once
// The flash and report of a shot at the muzzle: its light (and the glowing renderers on the object
// and under it) show for flashSeconds, its sound plays once, and the object is removed after lingerSeconds,
// when the sound has had time to play out.

#include "platform/core/Component.h"

namespace platform {

class MuzzleFlash : public Component {
public:
    float flashSeconds = 0.06f;
    float lingerSeconds = 1.f;

    bool flashing() const { return flashing_; }

    void start() override;
    void update() override;

private:
    void show(bool on);

    float age_ = 0.f;
    bool flashing_ = false;
};

}  // namespace platform
