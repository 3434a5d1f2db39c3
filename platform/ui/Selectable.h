#pragma once
// Base of the widgets a player operates (buttons, sliders, toggles): they react only while
// interactable, active, enabled, and not switched off by a canvas group above them.

#include "platform/core/Component.h"

namespace platform {

class Selectable : public Component {
public:
    bool interactable = true;

    void setInteractable(bool value) { interactable = value; }
    bool isInteractable() const;

protected:
    Selectable() = default;
};

}  // namespace platform
