/*
 * Turns two scene calls into a movement lock on the player character: both public calls go through
 * setLocked, which uses the reference that start looked up.
 */
#include "ai/squad/PlayerManager.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(PlayerManager, platform::Component) {
    t.field("Player", &PlayerManager::Player);

    t.method("MovementOffOnStealthKill", &PlayerManager::MovementOffOnStealthKill);
    t.method("MovementOnAfterSeatlthKill", &PlayerManager::MovementOnAfterSeatlthKill);
}

void PlayerManager::start() {
    // This replaces whatever the scene stored in Player, so only a character on this very object
    // is ever locked.
    Player = gameObject()->getComponent<PlayerCharacter>();
    if (!Player)
        logError("PlayerManager on '", gameObject()->name(),
                 "': no PlayerCharacter on the object; stealth kills do not hold the player still");
}

void PlayerManager::MovementOffOnStealthKill() { setLocked(true); }

void PlayerManager::MovementOnAfterSeatlthKill() { setLocked(false); }

void PlayerManager::setLocked(bool locked) {
    PlayerCharacter* player = Player.get();
    // Without a character both calls do nothing; start has already logged the reason.
    if (!player) return;
    if (locked) player->LockMovement();
    else player->UnlockMovement();
}

}  // namespace gloam
