#pragma once
// A direct ammunition pick-up that bypasses the inventory: each press of its pick button adds
// its rounds to the player's ammunition store, with no limit and without removing the object.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/AmmoStore.h"

namespace gloam {

class AmmoCollect : public platform::Component {
public:
    platform::Ref<platform::GameObject> Player;  // found 1 second after start by the tag "Player"
    platform::Ref<platform::AmmoStore> ammoManager;  // looked up on the player at each pick-up
    std::string weaponName;
    int ammoAmount = 0;

    void AmmoPickButton();
    void PlayerSearchDelay();

    void start() override;
};

}  // namespace gloam
