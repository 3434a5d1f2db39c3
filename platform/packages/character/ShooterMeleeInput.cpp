/*
 * Turns the player's buttons into calls on the character and the shooter once a frame. The aim
 * timer runs down first, then crouching is handled, and the rest needs a gun in the right hand.
 */
#include "platform/packages/character/ShooterMeleeInput.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Shooter.h"

namespace platform {

GLOAM_COMPONENT(ShooterMeleeInput, Component) {
    t.field("isStrafing", &ShooterMeleeInput::isStrafing);
    t.field("aimTimer", &ShooterMeleeInput::aimTimer);
    t.field("aimHoldTime", &ShooterMeleeInput::aimHoldTime);
    t.field("shooter", &ShooterMeleeInput::shooter);
    t.field("character", &ShooterMeleeInput::character);
    t.method("Strafe", &ShooterMeleeInput::Strafe);
}

void ShooterMeleeInput::start() {
    if (!shooter) shooter = gameObject()->getComponent<Shooter>();
    if (!character) character = gameObject()->getComponent<PlayerCharacter>();
}

void ShooterMeleeInput::update() {
    // Rounding must not leave a sliver of aim after the hold is up.
    if (aimTimer > 0.f) {
        const float left = aimTimer - world().time().deltaTime();
        aimTimer = left <= kTimeEpsilon ? 0.f : left;
    }
    const Input* input = world().findService<Input>();
    // The timer above has already run, so the aim hold ends even without an input service.
    if (!input) return;
    PlayerCharacter* body = character.get();
    if (body && input->getButtonDown("Crouch")) body->Crouch();

    Shooter* gunHand = shooter.get();
    Firearm* gun = gunHand ? gunHand->rightWeapon() : nullptr;
    // Without a gun this is false, so an unarmed character does not aim.
    const bool aimHeld = gun && input->getButton("Aim");
    if (body) body->isAiming = aimHeld;
    if (!gun) return;
    if (input->getButtonDown("Reload")) gunHand->Reload();
    // Fired before the aim is set, so a shot from the hip raises the aim pose in the same frame.
    // Each shot restarts the hold.
    if (input->getButton("Fire") && gunHand->Shoot()) aimTimer = aimHoldTime;
    gun->setAiming(aimHeld || aimTimer > 0.f);
}

}  // namespace platform
