#pragma once
// What the rest of the game may ask of the player's weapons without knowing the weapon
// inventory itself: the level controller marks the rocket launcher as owned when a level starts,
// and its weapon-change button cycles to the next collected gun; a gun pick-up counts itself.

namespace gloam {

class PlayerWeapons {
public:
    virtual void markRocketLauncherOwned() = 0;
    virtual void PickWeapon() = 0;
    virtual void countCollectedGun() = 0;

protected:
    virtual ~PlayerWeapons() = default;
};

}  // namespace gloam
