/*
 * Runs a gun on timers that update() counts down: the cooldown between pulls, the reload and the
 * muzzle flash. Shoot() passes the cooldown and magazine checks, spends a round, then calls the
 * virtual discharge() for the hit and firingFeel() for flash, sound and recoil. Reload() only
 * starts the clock and remembers the store; the rounds move when update() sees the time run out.
 * Disabling the gun puts out the flash but leaves the reload state alone.
 */
#include "platform/packages/character/Firearm.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registration.h"
#include "platform/core/Time.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/PlayerMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(Firearm, Component) {
    t.field("weaponName", &Firearm::weaponName);
    t.field("damage", &Firearm::damage);
    t.field("fireRate", &Firearm::fireRate);
    t.field("magazineSize", &Firearm::magazineSize);
    t.field("ammoCount", &Firearm::ammoCount);
    t.field("reloadTime", &Firearm::reloadTime);
    t.field("range", &Firearm::range);
    t.field("pellets", &Firearm::pellets);
    t.field("spreadAngle", &Firearm::spreadAngle);
    t.field("hitMask", &Firearm::hitMask);
    t.field("aimReference", &Firearm::aimReference);
    t.field("isAiming", &Firearm::isAiming);
    t.field("muzzleFlash", &Firearm::muzzleFlash);
    t.field("muzzleFlashTime", &Firearm::muzzleFlashTime);
    t.field("shotSource", &Firearm::shotSource);
    t.field("shotClip", &Firearm::shotClip);
    t.field("dryClip", &Firearm::dryClip);
    t.field("onHit", &Firearm::onHit);
    t.field("recoil", &Firearm::recoil);
    t.field("animation", &Firearm::animation);
}

bool Firearm::canFire() const { return !reloading_ && cooldown_ <= kTimeEpsilon && ammoCount > 0; }

bool Firearm::Shoot(bool infiniteAmmo) {
    if (reloading_ || cooldown_ > kTimeEpsilon) return false;
    // Charged before the magazine is looked at, so a pull on an empty gun also has to wait before
    // the next click.
    cooldown_ = fireRate;
    if (ammoCount <= 0) {
        if (AudioSource* source = shotSource.get(); source && !dryClip.empty()) source->playOneShot(dryClip);
        return false;
    }
    if (!infiniteAmmo) --ammoCount;
    const bool hit = discharge(aimOrigin(), aimDirection());
    firingFeel();
    animation.playFire();
    if (hit) onHit.raise();
    return true;
}

void Firearm::firingFeel() {
    if (GameObject* flash = muzzleFlash.get()) {
        flash->setActive(true);
        // A shot fired while the muzzle is still lit moves the deadline later, so rapid fire keeps
        // it lit.
        flashUntil_ = world().time().time() + muzzleFlashTime;
    }
    if (AudioSource* source = shotSource.get(); source && !shotClip.empty()) source->playOneShot(shotClip);
    if (recoil > 0.f)
        if (PlayerMover* mover = gameObject()->getComponentInParent<PlayerMover>()) mover->kick(recoil);
}

void Firearm::hideMuzzleFlash() {
    // Zero is the mark for "out" that update() and muzzleFlashShown() test, so it is cleared even
    // when no flash object is set.
    flashUntil_ = 0.0;
    if (GameObject* flash = muzzleFlash.get()) flash->setActive(false);
}

void Firearm::onEnable() { animation.inHand(); }

// A gun put away mid-flash must not come back with its muzzle still lit.
void Firearm::onDisable() {
    hideMuzzleFlash();
    animation.putAway();
}

bool Firearm::Reload(AmmoStore* store) {
    if (reloading_ || ammoCount >= magazineSize) return false;
    // An empty store is refused here, so the reload animation does not play for nothing.
    if (!store || store->count(weaponName) <= 0) return false;
    reloading_ = true;
    reloadLeft_ = reloadTime;
    reloadFrom_ = store;
    animation.playReload();
    return true;
}

void Firearm::update() {
    const float dt = world().time().deltaTime();
    if (flashUntil_ > 0.0 && world().time().time() >= flashUntil_ - kTimeEpsilon) hideMuzzleFlash();
    // Runs ahead of the reload check, so the cooldown also passes during a reload.
    if (cooldown_ > 0.f) cooldown_ -= dt;
    if (!reloading_) return;
    reloadLeft_ -= dt;
    if (reloadLeft_ > kTimeEpsilon) return;
    reloading_ = false;
    // The store may have been emptied or removed while the reload ran; load what is left.
    if (AmmoStore* store = reloadFrom_.get())
        ammoCount += store->take(weaponName, magazineSize - ammoCount);
    else
        logWarning("firearm '", gameObject()->name(),
                   "': its ammunition store went away during the reload; the magazine stays as it was");
    reloadFrom_ = nullptr;
}

glm::vec3 Firearm::aimOrigin() const {
    const Transform* t = aimReference ? aimReference.get() : transform();
    return t->position();
}

glm::vec3 Firearm::aimDirection() const {
    const Transform* t = aimReference ? aimReference.get() : transform();
    return t->forward();
}

glm::vec3 Firearm::pelletDirection(const glm::vec3& axis) {
    if (spreadAngle <= 0.f) return axis;
    Random& rng = world().random();
    // A uniform point in the cone around the axis.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper axis switches to x when the aim is nearly vertical, because the cross product
    // with a parallel axis has no length and could not be normalized.
    const glm::vec3 side = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 up = glm::cross(side, axis);
    // The angle is measured from the axis to the edge, so 5 degrees gives a cone 10 degrees wide
    // and a radius of about 0.087 at unit distance.
    const float maxTan = std::tan(glm::radians(spreadAngle));
    // The square root evens out the area: a random value of 0.25 gives half the radius, so a
    // quarter of the pellets fall in the inner half, which is a quarter of the disc. Without it
    // they would crowd the centre.
    const float r = maxTan * std::sqrt(rng.value());
    const float a = rng.value() * glm::two_pi<float>();
    return glm::normalize(axis + side * (r * std::cos(a)) + up * (r * std::sin(a)));
}

bool Firearm::discharge(const glm::vec3& origin, const glm::vec3& direction) {
    PhysicsService* physics = world().findService<PhysicsService>();
    if (!physics) {
        logWarning("firearm '", gameObject()->name(), "': the world has no physics; the shot hits nothing");
        return false;
    }
    bool struck = false;
    // A pellet count of zero or less still fires one ray. Each ray deals the full damage, so 8
    // pellets at 20 can deal 160.
    for (int i = 0; i < std::max(pellets, 1); ++i) {
        RaycastHit hit;
        if (!physics->raycast(origin, pelletDirection(direction), range, hit, hitMask)) continue;
        // Looks only on the struck object itself, not its parents, so each collider that should be
        // hurt needs its own receiver.
        if (auto* receiver = hit.gameObject ? hit.gameObject->getComponent<DamageReceiver>() : nullptr) {
            receiver->TakeDamage(damage);
            struck = true;
        }
    }
    return struck;
}

}  // namespace platform
