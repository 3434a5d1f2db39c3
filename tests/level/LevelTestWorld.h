#pragma once
// A game world with a level of the build order running under its gamecontroller.

#include <string>

#include "level/gamecontroller.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "tests/frontend/GameTestWorld.h"

namespace game_test {

class LevelTestWorld : public GameTestWorld {
protected:
    gloam::gamecontroller& controller() { return *component<gloam::gamecontroller>("Game Controller"); }
    platform::PlayerCharacter& player() { return *component<platform::PlayerCharacter>("Player"); }

    void kill() {
        platform::DamageInfo blow;
        blow.damageValue = 100000;
        player().TakeDamage(blow, false);
    }
    // Puts the player in the level's clear zone; the trigger fires at the next fixed step.
    void walkIntoClearZone() {
        object("Player")->transform()->setPosition(object("Clear Zone")->transform()->position());
        frames(1);
    }
    bool hudShown() {
        for (const char* name : {"Joystick", "Fire Button", "Weapon Button", "Health Bar", "Timer"})
            if (!shown(name)) return false;
        return true;
    }
    bool hudHidden() {
        for (const char* name : {"Joystick", "Fire Button", "Weapon Button", "Health Bar", "Timer"})
            if (object(name)->activeSelf()) return false;
        return true;
    }
};

}  // namespace game_test
