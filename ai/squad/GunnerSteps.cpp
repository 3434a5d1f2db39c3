#include "ai/squad/GunnerSteps.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/packages/character/EnemyProjectile.h"
#include "platform/packages/character/Shooter.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kGrowlVolume = 0.7f;

}  // namespace

void GunnerSteps::notice(const Collider* other, bool& threat, bool& detected) {
    if (!other || other->gameObject()->tag() != "Player") return;
    // A player without a shooter has nothing in hand.
    auto* shooter = other->gameObject()->getComponent<Shooter>();
    if (shooter && shooter->rightWeapon()) threat = true;
    detected = true;
}

void GunnerSteps::turnToward(Transform& body, const glm::vec3& goal, float fraction) {
    // About the vertical only: a player on a step above must not tip the body over.
    glm::vec3 direction = goal - body.position();
    direction.y = 0.f;
    if (glm::length(direction) < 1e-4f) return;
    body.setRotation(slerp(body.rotation(), lookRotation(direction), fraction));
}

void GunnerSteps::playHowl(AudioSource* aud, const AssetRef& clip) {
    if (!aud) return;
    aud->volume = 1.f;
    aud->playOneShot(clip, 1.f);
}

void GunnerSteps::playGrowl(AudioSource* aud, const AssetRef& clip) {
    if (!aud) return;
    aud->volume = kGrowlVolume;
    if (!aud->isPlaying()) aud->playOneShot(clip, 1.f);
}

void GunnerSteps::fire(World& world, GameObject& shooter, const GameObject& bullet, const Transform& spawn) {
    GameObject* shot = world.instantiate(bullet, spawn.position(), spawn.rotation());
    // The shot keeps its template's damage and passes through the one who fired it.
    if (auto* projectile = shot ? shot->getComponent<EnemyProjectile>() : nullptr) projectile->shooter = &shooter;
}

}  // namespace gloam
