#pragma once
// The player character: health (current, maximum, recovery, blows by damage record, the hurt
// event the hurt sounds answer and the one death event the level wires to its game over) and stance (crouching with a lowered capsule,
// the movement lock, aiming). The player counts as dead at 0 or below. Strafing and the aim
// timer live on the shooter input beside it; the character reads them from there so both name
// one state.

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/packages/character/DamageInfo.h"

namespace platform {

class CharacterController;
class ShooterMeleeInput;

class PlayerCharacter : public Component {
public:
    float currentHealth = 100.f;
    float maxHealth = 100.f;
    float healthRecovery = 0.f;       // health regained per second while alive
    float healthRecoveryDelay = 0.f;  // seconds after a blow before recovery starts
    SceneEvent onDead;
    // Raised with the damage as an int by a blow the player survives; the fatal one raises onDead.
    SceneEvent onHurt;

    bool isCrouching = false;
    float crouchHeight = 1.2f;   // capsule height while crouched; the feet stay where they are
    bool lockMovement = false;   // panels and scripted moments hold the player in place
    bool isAiming = false;       // the aim button is held with a gun in hand

    // A running health boost makes the player ignore damage.
    bool ignoreDamage = false;

    bool isDead() const { return currentHealth <= 0.f; }
    // Deals the blow's damage value (hitReaction plays the flinch; the game passes false).
    void TakeDamage(const DamageInfo& damage, bool hitReaction);
    // Number of blows taken (for the HUD's hurt effects and tests).
    int hitsTaken() const { return hits_; }

    // Toggles crouching. Standing up where the full capsule does not fit keeps the crouch.
    void Crouch();
    void LockMovement() { lockMovement = true; }
    void UnlockMovement() { lockMovement = false; }
    // How far the capsule's top came down (0 standing): the mover lowers the eyes by it.
    float crouchDrop() const;

    bool isStrafing() const;
    void Strafe();
    float aimTimer() const;

    void start() override;
    void update() override;

private:
    CharacterController* controller() const;
    bool roomAbove(const CharacterController& c, float height, const glm::vec3& center) const;
    ShooterMeleeInput* input() const;

    float sinceHit_ = 0.f;
    bool deathAnnounced_ = false;
    int hits_ = 0;
    float standHeight_ = 0.f;
    mutable Ref<ShooterMeleeInput> input_;
};

}  // namespace platform
