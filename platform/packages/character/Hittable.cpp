#include "platform/packages/character/Hittable.h"

#include "platform/core/GameObject.h"

namespace platform {

Hittable* Hittable::above(const GameObject& struck) { return struck.getComponentInParent<Hittable>(); }

Hit Hittable::of(HitKind kind, int damage) {
    Hit hit;
    hit.kind = kind;
    hit.blow.damageValue = damage;
    return hit;
}

}  // namespace platform
