#include "platform/packages/character/MeleeWeapon.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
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
    std::array<Ref<Collider>, 32> targets{};
    for (int i = 0; i < n; ++i) targets[i] = found[i];
    int struck = 0;
    GameObject* self = attacker();
    for (int i = 0; i < n; ++i) {
        Collider* c = targets[i].get();
        if (!c || isWithin(c->gameObject(), self) || isWithin(c->gameObject(), gameObject())) continue;
        damage.sender = self->transform();
        damage.hitPosition = c->transform()->position();
        // A swing meets scenery too; only body-part relays answer.
        c->gameObject()->sendMessage("OnReceiveAttack", Arg::ofObject(this), MessageReceiver::Optional);
        ++struck;
    }
    return struck;
}

}  // namespace platform
