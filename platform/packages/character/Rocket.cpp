/*
 * Flies a rocket step by step and ends it in one explosion. update() sweeps the way ahead before
 * moving, so a fast rocket cannot pass through a thin collider between frames; a hit and the end
 * of the range both lead to explode(), which messages the targets and removes the object.
 */
#include "platform/packages/character/Rocket.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"

namespace platform {

GLOAM_COMPONENT(Rocket, Component) {
    t.field("direction", &Rocket::direction);
    t.field("speed", &Rocket::speed);
    t.field("maxDistance", &Rocket::maxDistance);
    t.field("blastRadius", &Rocket::blastRadius);
    t.field("blastDamage", &Rocket::blastDamage);
    t.field("hitMask", &Rocket::hitMask);
}

void Rocket::update() {
    if (exploded_) return;
    const glm::vec3 from = transform()->position();
    // The last step is cut to the range left: at speed 30, a 0.02 s frame covers 0.6, but only 0.3
    // when 99.7 of 100 is flown.
    const float step = std::min(speed * world().time().deltaTime(), maxDistance - travelled_);
    const glm::vec3 dir = glm::length(direction) > 0.f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
    PhysicsService* physics = world().findService<PhysicsService>();
    RaycastHit hit;
    if (physics && step > 0.f && physics->raycast(from, dir, step, hit, hitMask)) {
        explode(hit.point);
        return;
    }
    transform()->setPosition(from + dir * std::max(step, 0.f));
    travelled_ += std::max(step, 0.f);
    // The tolerance absorbs rounding in the summed steps.
    if (travelled_ >= maxDistance - 1e-4f) explode(transform()->position());
}

void Rocket::explode(const glm::vec3& at) {
    // Set first, so a further update() cannot explode it again.
    exploded_ = true;
    if (PhysicsService* physics = world().findService<PhysicsService>()) {
        std::array<Collider*, 64> found{};
        const int n = physics->overlapSphere(at, blastRadius, found, hitMask);
        if (n == int(found.size()))
            logWarning("rocket '", gameObject()->name(), "': more than ", n,
                       " colliders in the blast; the rest are spared");
        // A receiver's event may remove colliders, so the objects are gathered before any message.
        // Walls and floors in the radius answer nothing; only body-part relays take the blast.
        std::array<Ref<GameObject>, 64> targets{};
        // One entry per collider: an object with two in range gets the message twice.
        for (int i = 0; i < n; ++i) targets[i] = found[i]->gameObject();
        for (int i = 0; i < n; ++i)
            if (GameObject* g = targets[i].get())
                g->sendMessage(DamageReceiver::kBlastMessage, Arg::ofInt(blastDamage), MessageReceiver::Optional);
    }
    world().destroy(gameObject());
}

}  // namespace platform
