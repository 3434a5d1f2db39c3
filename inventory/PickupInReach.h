#pragma once
// What a level trigger may ask of the level's pickup controller without knowing the inventory:
// the object the pick button now takes (none: the button takes nothing).

namespace platform {
class GameObject;
}

namespace gloam {

class PickupInReach {
public:
    virtual void putInReach(platform::GameObject* object) = 0;

protected:
    virtual ~PickupInReach() = default;
};

}  // namespace gloam
