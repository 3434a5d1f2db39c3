#pragma once
// What the level controller may ask of the interaction in reach that a level trigger registered:
// press it as if it had been tapped.

namespace gloam {

class InteractButton {
public:
    virtual void buttonPress() = 0;

protected:
    virtual ~InteractButton() = default;
};

}  // namespace gloam
