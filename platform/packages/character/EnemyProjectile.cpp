/*
 * Moves a shot by sweeping a ray over each frame's step before the object itself moves, so a fast
 * shot cannot skip a thin collider. The shooter calls launch() to hand over its blow and itself;
 * update() then ages, sweeps and moves the shot until finish() marks it spent and removes it.
 */
#include "platform/packages/character/EnemyProjectile.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/MuzzleFlash.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(EnemyProjectile, Component) {
    t.field("speed", &EnemyProjectile::speed);
    t.field("lifetime", &EnemyProjectile::lifetime);
    t.field("damage", &EnemyProjectile::damage);
    t.field("shooter", &EnemyProjectile::shooter);
    t.field("hitMask", &EnemyProjectile::hitMask);
}

namespace {

// Past the near face of a collider the ray passes through, so the next cast starts outside it.
constexpr float kPassThrough = 0.01f;
constexpr int kMaxPassThroughs = 8;

}  // namespace

void EnemyProjectile::launch(const DamageInfo& blow, GameObject* from) {
    damage = blow;
    shooter = from;
    // A sender already named in the blow is kept.
    if (from && !damage.sender) damage.sender = from->transform();
}

void EnemyProjectile::start() {
    // The flash stays where the shot left the muzzle.
    if (MuzzleFlash* flash = gameObject()->getComponentInChildren<MuzzleFlash>(true))
        flash->transform()->setParent(nullptr, true);
}

bool EnemyProjectile::isShooters(const GameObject* g) const {
    if (!g) return false;
    if (g == gameObject()) return true;
    // Counts the shooter's whole hierarchy, since its body parts may carry their own colliders.
    return shooter && (g == shooter.get() || g->transform()->isChildOf(shooter->transform()));
}

void EnemyProjectile::update() {
    if (spent_) return;
    const float dt = world().time().deltaTime();
    age_ += dt;
    const glm::vec3 dir = transform()->forward();
    const float step = std::max(speed, 0.f) * dt;
    glm::vec3 from = transform()->position();
    if (PhysicsService* physics = world().findService<PhysicsService>(); physics && step > 0.f) {
        float left = step;
        // The count bounds the casts in one frame, however many of the shooter's colliders
        // overlap.
        for (int i = 0; i < kMaxPassThroughs && left > 0.f; ++i) {
            RaycastHit hit;
            if (!physics->raycast(from, dir, left, hit, hitMask)) break;
            if (isShooters(hit.gameObject)) {
                from = hit.point + dir * kPassThrough;
                // With speed 40 and a 0.02 s frame the step is 0.8; a shooter's collider met at
                // 0.3 leaves 0.49 to sweep.
                left -= hit.distance + kPassThrough;
                continue;
            }
            if (PlayerCharacter* player = hit.gameObject ? hit.gameObject->getComponentInParent<PlayerCharacter>() : nullptr) {
                // The contact point goes into a copy, so the record handed over by the shooter
                // stays as it was.
                DamageInfo blow = damage;
                blow.hitPosition = hit.point;
                player->TakeDamage(blow, false);
            }
            transform()->setPosition(hit.point);
            finish();
            return;
        }
    }
    transform()->setPosition(transform()->position() + dir * step);
    // Tested after the sweep, so a contact in the last frame of its life still counts.
    if (age_ >= lifetime) finish();
}

void EnemyProjectile::finish() {
    // Set along with the removal so that a further update cannot strike a second time.
    spent_ = true;
    world().destroy(gameObject());
}

}  // namespace platform
