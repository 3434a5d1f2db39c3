/*
 * Delivers a swing to the colliders around the blade. Swing() gathers them first, then drops those
 * of the attacker and the weapon, and offers each of the rest to a named method on its object or,
 * failing that, to the brain above it. The shared damage record is rewritten for each target, so a
 * receiver that needs it later must copy it during the call.
 */
#include "platform/packages/character/MeleeWeapon.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/Hittable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(MeleeWeapon, Component) {
    t.field("damage", &MeleeWeapon::damage);
    t.field("hitRadius", &MeleeWeapon::hitRadius);
    t.field("blade", &MeleeWeapon::blade);
    t.field("owner", &MeleeWeapon::owner);
    t.field("hitMask", &MeleeWeapon::hitMask);
    t.field("animation", &MeleeWeapon::animation);
    t.method("Swing", &MeleeWeapon::Swing);
}

namespace {
bool isWithin(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

// Checks the struck object alone, by registered method name, so a relay on a parent does not
// count.
bool answers(const GameObject& g, std::string_view method) {
    for (const auto& c : g.components())
        if (c->type().findMethod(method)) return true;
    return false;
}
}  // namespace

void MeleeWeapon::onEnable() { animation.inHand(); }

void MeleeWeapon::onDisable() { animation.putAway(); }

int MeleeWeapon::Swing() {
    animation.playFire();
    PhysicsService* physics = world().findService<PhysicsService>();
    if (!physics) {
        logWarning("melee weapon '", gameObject()->name(), "': the world has no physics; the swing hits nothing");
        return 0;
    }
    const glm::vec3 centre = (blade ? blade.get() : transform())->position();
    std::array<Collider*, 32> found{};
    const int n = physics->overlapSphere(centre, hitRadius, found, hitMask);
    // Held as references because a blow may destroy a collider that is still waiting its turn;
    // such a one then reads as null and is skipped.
    std::array<Ref<Collider>, 32> targets{};
    for (int i = 0; i < n; ++i) targets[i] = found[i];
    int struck = 0;
    // A brain reached through several of its colliders takes the swing once.
    std::array<const Hittable*, 32> hitBrains{};
    int brains = 0;
    GameObject* self = attacker();
    for (int i = 0; i < n; ++i) {
        Collider* c = targets[i].get();
        // Both tests are needed, as the weapon need not hang under its owner.
        if (!c || isWithin(c->gameObject(), self) || isWithin(c->gameObject(), gameObject())) continue;
        damage.sender = self->transform();
        damage.hitPosition = c->transform()->position();
        GameObject* g = c->gameObject();
        // A swing meets scenery too; only body-part relays and brains answer.
        if (answers(*g, kAttackMessage)) g->sendMessage(kAttackMessage, Arg::ofObject(this), MessageReceiver::Optional);
        else if (Hittable* brain = Hittable::above(*g);
                 brain && std::find(hitBrains.begin(), hitBrains.begin() + brains, brain) == hitBrains.begin() + brains) {
            // At most one brain is added per target, so the array of 32 is enough for the 32
            // colliders.
            hitBrains[std::size_t(brains++)] = brain;
            Hit hit;
            hit.kind = HitKind::Melee;
            hit.blow = damage;
            brain->takeHit(hit);
        }
        // Counts colliders, not victims: three colliders of one brain count as three though it
        // takes one hit, and scenery counts too.
        ++struck;
    }
    return struck;
}

}  // namespace platform
