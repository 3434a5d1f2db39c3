#pragma once
// The blur over a camera's image that panels (pause, inventory, game over) sit on. Game code
// switches it by enabling the component; scene files usually start it disabled.

#include "platform/core/Component.h"

namespace platform {

class CameraBlur : public Component {
public:
    // How far the blur spreads, in pixels of a 720-line image; 0 leaves the image sharp.
    float strength = 3.f;
};

}  // namespace platform
