#pragma once
// A filled health bar whose colour follows its fill: green when high, yellow, orange, red when
// low. At exactly a half or a quarter it keeps the colour it had.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace gloam {

class HealhColorChange : public platform::Component {
public:
    platform::Ref<platform::Image> image;

    // The colour for a fill, or `current` on a boundary between two bands.
    static platform::Color colourFor(float fill, const platform::Color& current);

    void start() override;
    void update() override;
};

}  // namespace gloam
