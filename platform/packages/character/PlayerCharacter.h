#pragma once
// The player character's health: current, maximum and recovery, damage taken from blows, and
// the death event the level wires to its game-over entry. The player counts as dead at 0 or
// below; death is announced once.

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/packages/character/DamageInfo.h"

namespace platform {

class PlayerCharacter : public Component {
public:
    float currentHealth = 100.f;
    float maxHealth = 100.f;
    float healthRecovery = 0.f;       // health regained per second while alive
    float healthRecoveryDelay = 0.f;  // seconds after a blow before recovery starts
    SceneEvent onDead;

    // A running health boost makes the player ignore damage.
    bool ignoreDamage = false;

    bool isDead() const { return currentHealth <= 0.f; }
    // Deals the blow's damage value (hitReaction plays the flinch; the game passes false).
    void TakeDamage(const DamageInfo& damage, bool hitReaction);
    // Number of blows taken (for the HUD's hurt effects and tests).
    int hitsTaken() const { return hits_; }

    void update() override;

private:
    float sinceHit_ = 0.f;
    bool deathAnnounced_ = false;
    int hits_ = 0;
};

}  // namespace platform
