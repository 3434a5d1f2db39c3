#pragma once
// The post-processing stage of a camera: enabled, it applies the volumes' effects and its
// anti-aliasing to what the camera draws; disabled, the camera's image goes out untouched.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace platform {

enum class AntialiasingMode { None, FastApproximate };
inline EnumNames describeEnum(AntialiasingMode*) { return {{"None", 0}, {"FastApproximate", 1}}; }

class PostProcessLayer : public Component {
public:
    AntialiasingMode antialiasingMode = AntialiasingMode::None;
    // A second camera of the same view (the player's first-person camera beside the main one)
    // takes its stage from this layer instead: switched and set by whatever drives that layer,
    // so the settings reach whichever of the two cameras is drawing. Followed one step only.
    Ref<PostProcessLayer> settingsFrom;
};

}  // namespace platform
