#pragma once
// Base of the widgets a player operates (buttons, sliders, toggles): they react only while
// interactable, active, enabled, and not switched off by a canvas group above them. The picture
// on the same object shows the widget's state: its colour is multiplied by the state's colour
// (above 1 brightens), so a pointer over it, a press on it and a switched-off widget read apart.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Value.h"

namespace platform {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
inline EnumNames describeEnum(SelectionState*) {
    return {{"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Disabled", 3}};
}

class Selectable : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor{1.8f, 1.8f, 1.8f, 1.f};  // a pointer over it
    Color pressedColor{0.6f, 0.6f, 0.6f, 1.f};      // pressed, and the pointer still over it
    Color disabledColor = Color::white();

    void setInteractable(bool value) { interactable = value; }
    bool isInteractable() const;

    SelectionState state() const;
    Color stateColor() const;

protected:
    Selectable() = default;
};

}  // namespace platform
