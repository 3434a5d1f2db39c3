/*
 * Resolves a struck object to whoever takes the blow by searching upwards from it; strike() tries
 * a brain first and the player second, so one blow has one taker.
 */
#include "platform/packages/character/Hittable.h"

#include "platform/core/GameObject.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace platform {

Hittable* Hittable::above(const GameObject& struck) { return struck.getComponentInParent<Hittable>(); }

// The sender stays unset and the hit position zero, so a brain must not count on either for such
// hits.
Hit Hittable::of(HitKind kind, int damage) {
    Hit hit;
    hit.kind = kind;
    hit.blow.damageValue = damage;
    return hit;
}

bool Hittable::strike(GameObject& struck, const DamageInfo& blow) {
    if (Hittable* brain = above(struck)) {
        Hit hit;
        hit.kind = HitKind::Melee;
        hit.blow = blow;
        brain->takeHit(hit);
        return true;
    }
    if (PlayerCharacter* player = struck.getComponentInParent<PlayerCharacter>()) {
        player->TakeDamage(blow, false);
        return true;
    }
    return false;
}

}  // namespace platform
