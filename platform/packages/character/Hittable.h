#pragma once
// How a hit reaches an enemy's brain when the level wires nothing for it. A brain implements
// takeHit and turns the hit into its own hit operation (Damage, GetHit, GetHitMask...); a
// shot or blast on a damage receiver whose event is empty, and a swing at a collider no body-part
// relay answers, are delivered to the Hittable on the struck object or its nearest ancestor.

#include <cstdint>

#include "platform/packages/character/DamageInfo.h"

namespace platform {

class GameObject;

enum class HitKind : std::uint8_t {
    Shot,   // a firearm's bullet, or a shot that strikes without a projectile
    Blast,  // an explosion, once for every damage receiver it reaches
    Melee,  // a swing; `blow` is the weapon's damage record with sender and hit position
};

struct Hit {
    HitKind kind = HitKind::Shot;
    DamageInfo blow;

    int damage() const { return blow.damageValue; }
};

class Hittable {
public:
    virtual void takeHit(const Hit& hit) = 0;
    // Where this brain stands when one hit is relayed to every brain of an object: lower first,
    // equal ranks in component order.
    virtual int relayRank() const { return 0; }

    // The brain the struck object belongs to: on the object itself or its nearest ancestor.
    static Hittable* above(const GameObject& struck);
    // A hit of `kind` dealing `damage` (the rest of the record keeps its defaults).
    static Hit of(HitKind kind, int damage);
    // A melee blow on `struck`: the brain above it takes it, or, on the player, the player
    // character's take-damage operation does. Returns whether anyone took it.
    static bool strike(GameObject& struck, const DamageInfo& blow);

protected:
    virtual ~Hittable() = default;
};

}  // namespace platform
