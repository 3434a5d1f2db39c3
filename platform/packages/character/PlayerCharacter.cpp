/*
 * Keeps the player's health and crouch stance. TakeDamage() lowers health and restarts the clock
 * that update() must see run past the delay before it heals. Crouch() toggles the stance by
 * resizing the controller's capsule, measured from the standing height that start() records.
 * Strafing and aiming are read from the ShooterMeleeInput on the same object, and without one they
 * report false and zero.
 */
#include "platform/packages/character/PlayerCharacter.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/packages/character/ShooterMeleeInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(PlayerCharacter, Component) {
    t.field("currentHealth", &PlayerCharacter::currentHealth);
    t.field("maxHealth", &PlayerCharacter::maxHealth);
    t.field("healthRecovery", &PlayerCharacter::healthRecovery);
    t.field("healthRecoveryDelay", &PlayerCharacter::healthRecoveryDelay);
    t.field("onDead", &PlayerCharacter::onDead);
    t.field("onHurt", &PlayerCharacter::onHurt);
    t.field("crouchHeight", &PlayerCharacter::crouchHeight);
    t.field("lockMovement", &PlayerCharacter::lockMovement);
    t.method("Crouch", &PlayerCharacter::Crouch);
    t.method("LockMovement", &PlayerCharacter::LockMovement);
    t.method("UnlockMovement", &PlayerCharacter::UnlockMovement);
    t.method("Strafe", &PlayerCharacter::Strafe);
}

void PlayerCharacter::start() {
    if (CharacterController* c = controller()) standHeight_ = c->height;
}

void PlayerCharacter::TakeDamage(const DamageInfo& damage, bool) {
    if (ignoreDamage || isDead()) return;
    ++hits_;
    sinceHit_ = 0.f;
    currentHealth -= float(damage.damageValue);
    // The killing blow raises onDead in place of onHurt, and the flag below keeps that to a single
    // announcement.
    if (!isDead()) {
        onHurt.raise(damage.damageValue);
        return;
    }
    if (!deathAnnounced_) {
        deathAnnounced_ = true;
        logInfo("player '", gameObject()->name(), "' died");
        onDead.raise();
    }
}

void PlayerCharacter::Crouch() {
    CharacterController* c = controller();
    if (!c) {
        logWarning("player '", gameObject()->name(), "': no CharacterController to crouch; the stance stays as it is");
        return;
    }
    // Covers a crouch asked for when start() recorded no height; the capsule is still at its
    // standing size then.
    if (standHeight_ <= 0.f) standHeight_ = c->height;
    // Going from 1.8 to 1.2 lowers the centre by 0.3, say from 0.9 to 0.6, and the bottom stays at
    // 0.
    const float height = isCrouching ? standHeight_ : std::min(crouchHeight, standHeight_);
    // Lowering the top by the height change keeps the capsule's bottom on the floor.
    const glm::vec3 center = c->center + glm::vec3(0, (height - c->height) * 0.5f, 0);
    // Only standing up needs the room check, as crouching shrinks the capsule. The flag flips only
    // after the controller has accepted the new size, so stance and capsule agree.
    if ((isCrouching && !roomAbove(*c, height, center)) || !c->setCapsule(c->radius, height, center)) {
        logDebug("player '", gameObject()->name(), "': no room to stand up; stays crouched");
        return;
    }
    isCrouching = !isCrouching;
}

// A crouch height above the standing one leaves the capsule as it was, so the eyes stay put too.
float PlayerCharacter::crouchDrop() const { return isCrouching ? std::max(0.f, standHeight_ - crouchHeight) : 0.f; }

bool PlayerCharacter::roomAbove(const CharacterController& c, float height, const glm::vec3& center) const {
    PhysicsService* physics = world().findService<PhysicsService>();
    // Without physics nothing can block, so standing up is allowed.
    if (!physics) return true;
    // The grown capsule's upper sphere, a little slimmer so walls it already touches do not count.
    const glm::vec3 top = transform()->transformPoint(center + glm::vec3(0, height * 0.5f - c.radius, 0));
    std::array<Collider*, 8> found{};
    // For height 1.8, radius 0.4 and centre 0.9 the sphere sits at 1.4 with radius 0.36.
    const int n = physics->overlapSphere(top, c.radius * 0.9f, found);
    for (int i = 0; i < n; ++i)
        if (found[std::size_t(i)] != &c) return false;
    return true;
}

bool PlayerCharacter::isStrafing() const {
    const ShooterMeleeInput* in = input();
    return in && in->isStrafing;
}

void PlayerCharacter::Strafe() {
    if (ShooterMeleeInput* in = input()) in->Strafe();
}

float PlayerCharacter::aimTimer() const {
    const ShooterMeleeInput* in = input();
    return in ? in->aimTimer : 0.f;
}

CharacterController* PlayerCharacter::controller() const {
    return gameObject()->getComponent<CharacterController>();
}

ShooterMeleeInput* PlayerCharacter::input() const {
    // The lookup repeats until it finds one, so an input component added later is still picked up.
    if (!input_) input_ = gameObject()->getComponent<ShooterMeleeInput>();
    return input_.get();
}

void PlayerCharacter::update() {
    // The dead do not heal, and the clock stands still while health is full.
    if (isDead() || healthRecovery <= 0.f || currentHealth >= maxHealth) return;
    sinceHit_ += world().time().deltaTime();
    if (sinceHit_ < healthRecoveryDelay) return;
    // Scaled by frame time, so a recovery of 10 adds 0.2 in a 0.02 s frame, and capped so the last
    // step does not overshoot.
    currentHealth = std::min(maxHealth, currentHealth + healthRecovery * world().time().deltaTime());
}

}  // namespace platform
