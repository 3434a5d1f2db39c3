#pragma once
// A gun in the player's hand: fire rate, magazine and reload, and hit-scan shots from the aim
// point along its forward axis. A shot spends one round and sends `pellets` rays (a shotgun
// spreads them within `spreadAngle` degrees); each ray that meets a collider with a
// DamageReceiver hands it `damage`. The rocket launcher overrides the discharge to launch a
// projectile instead. Each shot also flashes the muzzle for a moment, plays the shot sound and
// kicks the player's view up (the mover it hangs under settles the kick back). A pull on an
// empty magazine clicks dry, at the fire rate while the trigger is held, and a shot that hands
// damage to a receiver raises onHit once, however many pellets land (the HUD's hit marker).

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/packages/character/WeaponAnimation.h"

namespace platform {

class AmmoStore;
class AudioSource;

class Firearm : public Component {
public:
    std::string weaponName = "Handgun";  // its entry in the ammunition store
    int damage = 20;
    float fireRate = 0.25f;   // seconds between shots
    int magazineSize = 12;
    int ammoCount = 12;       // rounds in the magazine
    float reloadTime = 1.5f;  // seconds
    float range = 100.f;
    int pellets = 1;
    float spreadAngle = 0.f;  // degrees from the aim axis
    LayerMask hitMask{LayerMask::kAll};
    Ref<Transform> aimReference;  // where shots start and which way they go; the weapon itself when unset
    bool isAiming = false;
    Ref<GameObject> muzzleFlash;      // a light or glowing object shown for muzzleFlashTime per shot
    float muzzleFlashTime = 0.05f;    // seconds
    Ref<AudioSource> shotSource;      // plays shotClip once per shot; none stays silent
    AssetRef shotClip{"audio/shot.wav"};
    AssetRef dryClip{"audio/dry_fire.wav"};  // played on shotSource by a pull on an empty magazine
    SceneEvent onHit;
    float recoil = 1.5f;              // degrees the view kicks up per shot
    WeaponAnimation animation;

    bool canFire() const;
    bool isReloading() const { return reloading_; }
    // Fires one shot if the gun is ready (an empty one clicks instead). With infiniteAmmo the
    // magazine is not drawn down. Returns whether a shot left the barrel.
    bool Shoot(bool infiniteAmmo);
    // Starts a reload from the store; it completes reloadTime later. False when nothing to load.
    bool Reload(AmmoStore* store);
    void setAiming(bool aiming) { isAiming = aiming; }

    bool muzzleFlashShown() const { return flashUntil_ > 0.0; }

    void update() override;
    void onEnable() override;
    void onDisable() override;

protected:
    // Returns whether the shot handed damage to a receiver.
    virtual bool discharge(const glm::vec3& origin, const glm::vec3& direction);
    glm::vec3 aimOrigin() const;
    glm::vec3 aimDirection() const;

private:
    glm::vec3 pelletDirection(const glm::vec3& axis);
    void firingFeel();
    void hideMuzzleFlash();

    float cooldown_ = 0.f;
    float reloadLeft_ = 0.f;
    bool reloading_ = false;
    Ref<AmmoStore> reloadFrom_;  // the store may go before the reload is done
    double flashUntil_ = 0.0;  // game time the flash goes out; 0 when it is out
};

}  // namespace platform
