#pragma once
// A reflection probe captures its surroundings into a cube map that nearby shiny surfaces
// reflect. It captures only when asked (renderProbe), so a level pays for it once, after its
// lights and objects are in place.

#include "platform/core/Component.h"

namespace platform {

class ReflectionProbe : public Component {
public:
    int resolution = 128;  // cube face size in pixels
    float intensity = 1.f;

    // Asks for a capture. A probe that is switched off or on an inactive object has nothing to
    // capture into and ignores the request.
    void renderProbe();
    // Captures asked for so far.
    int renderCount() const { return renderCount_; }

private:
    int renderCount_ = 0;
};

}  // namespace platform
