#pragma once
// An enemy of the played scenes as the player's side meets it: the brain that reports how it
// stands (platform::EnemyStatus) and the damage receivers through which a shot hurts it, on the
// brain's object or its body parts. The driver and the watcher know enemies only this way, so a
// new kind of enemy is played against and reported as soon as its brain carries the status.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class Component;
class DamageReceiver;
class EnemyStatus;
class GameObject;
class World;
}  // namespace platform

namespace gloam {

struct Enemy {
    platform::Component* brain = nullptr;
    const platform::EnemyStatus* status = nullptr;
    std::vector<platform::DamageReceiver*> receivers;

    platform::GameObject* object() const;
    const std::string& name() const;
    // Where a shot goes: the centre of the first receiver's collider (of its object when it has
    // no collider).
    glm::vec3 aimPoint() const;

    // The enemy `brain` is, with its receivers; nullptr status when `brain` carries none.
    // Receivers switched off are listed only with `includeInactive`.
    static Enemy of(platform::Component& brain, bool includeInactive);
    // Every enemy of the played scenes (never a hidden one's) that has a receiver. A receiver
    // with no status on its object or above it (a breakable prop) is nobody's.
    static std::vector<Enemy> findAll(const platform::World& world, bool includeInactive);
};

}  // namespace gloam
