#pragma once
// A tappable 3D object: a touch that goes down on this object's collider and is lifted again
// runs OnButtonPress, as does buttonPress() (the HUD's interact button).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "world/InteractButton.h"

namespace gloam {

class TouchButton : public platform::Component, public InteractButton {
public:
    platform::SceneEvent OnButtonPress;

    void buttonPress() override;

    void update() override;
    void onDisable() override { pressedFingers_.clear(); }

private:
    // Fingers that went down on this object and are still on the screen.
    std::vector<int> pressedFingers_;
};

}  // namespace gloam
