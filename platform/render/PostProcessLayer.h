#pragma once
// The post-processing stage of a camera: enabled, it applies the volumes' effects and its
// anti-aliasing to what the camera draws; disabled, the camera's image goes out untouched.

#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

enum class AntialiasingMode { None, FastApproximate };
inline EnumNames describeEnum(AntialiasingMode*) { return {{"None", 0}, {"FastApproximate", 1}}; }

class PostProcessLayer : public Component {
public:
    AntialiasingMode antialiasingMode = AntialiasingMode::None;
};

}  // namespace platform
