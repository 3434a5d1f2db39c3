#pragma once
// An on/off switch: a click flips it, raising onValueChanged with the new state (a bool). Its
// optional graphic (a check mark) is shown exactly while it is on.

#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;
    SceneEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    // Flips the state when the toggle can be operated; returns whether it did.
    bool press();

    void onPointerClick(const PointerEvent& event) override;
    void onEnable() override;

private:
    friend struct ToggleFields;
    bool assign(bool on);

    bool isOn_ = true;
};

}  // namespace platform
