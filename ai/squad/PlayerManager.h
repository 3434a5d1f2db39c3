#pragma once
// Holds the player still for a scripted stealth kill: the scene calls the lock when the kill
// starts and the unlock when it ends. The player character is found on this object at start.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

class PlayerManager : public platform::Component {
public:
    platform::Ref<platform::PlayerCharacter> Player;

    void MovementOffOnStealthKill();
    void MovementOnAfterSeatlthKill();

    void start() override;

private:
    void setLocked(bool locked);
};

}  // namespace gloam
