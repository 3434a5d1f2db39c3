#pragma once
// A region (or, when global, the whole scene) whose profile of effects cameras with a
// post-processing layer apply, blended by weight; where volumes overlap, higher priority wins.

#include "platform/core/Component.h"
#include "platform/render/PostProcessProfile.h"

namespace platform {

class PostProcessVolume : public Component {
public:
    bool isGlobal = false;
    float weight = 1.f;  // 0..1
    float priority = 0.f;
    PostProcessProfile profile;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
