/*
 * Builds enemies from the scene's damage receivers: findAll goes from each receiver up to its
 * status, and of() then goes from that brain down to gather its receivers. The pointers are not
 * owned, so an Enemy is a snapshot to rebuild rather than keep.
 */
#include "autoplay/Enemy.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/packages/character/DamageReceiver.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/physics/Collider.h"

namespace gloam {

using namespace platform;

namespace {

EnemyStatus* statusAbove(const DamageReceiver& receiver) {
    return receiver.gameObject()->getComponentInParent<EnemyStatus>();
}

}  // namespace

GameObject* Enemy::object() const { return brain->gameObject(); }

const std::string& Enemy::name() const { return object()->name(); }

glm::vec3 Enemy::aimPoint() const {
    if (receivers.empty()) return object()->transform()->position();
    const GameObject* part = receivers.front()->gameObject();
    const Collider* body = part->getComponent<Collider>();
    // The collider's centre is in the part's local space and has to be brought into world space.
    return part->transform()->transformPoint(body ? body->center : glm::vec3(0.f));
}

Enemy Enemy::of(Component& brain, bool includeInactive) {
    Enemy enemy;
    enemy.brain = &brain;
    // Status and component are separate types on one object, so crossing between them takes a
    // dynamic_cast, here and in findAll.
    enemy.status = dynamic_cast<const EnemyStatus*>(&brain);
    if (!enemy.status) return enemy;
    // A receiver of an enemy carried inside this one's hierarchy belongs to that one.
    for (DamageReceiver* r : brain.gameObject()->getComponentsInChildren<DamageReceiver>(includeInactive))
        if (statusAbove(*r) == enemy.status) enemy.receivers.push_back(r);
    return enemy;
}

std::vector<Enemy> Enemy::findAll(const World& world, bool includeInactive) {
    std::vector<Enemy> enemies;
    for (const DamageReceiver* r : world.findObjectsOfType<DamageReceiver>(includeInactive)) {
        if (r->gameObject()->scene()->hidden) continue;
        EnemyStatus* status = statusAbove(*r);
        if (!status) continue;
        // An enemy with a head and a body receiver turns up twice; of() gathered both the first
        // time.
        if (std::any_of(enemies.begin(), enemies.end(), [&](const Enemy& e) { return e.status == status; })) continue;
        if (auto* brain = dynamic_cast<Component*>(status)) enemies.push_back(of(*brain, includeInactive));
    }
    return enemies;
}

}  // namespace gloam
