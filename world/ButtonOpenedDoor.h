#pragma once
// What the level controller may ask of the door the player stands at without knowing the
// door classes: its HUD open button was pressed.

namespace gloam {

class ButtonOpenedDoor {
public:
    virtual void OpenOnButton() = 0;

protected:
    virtual ~ButtonOpenedDoor() = default;
};

}  // namespace gloam
