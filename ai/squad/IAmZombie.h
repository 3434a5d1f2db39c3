#pragma once
// The target marker on every enemy: the view sensor lists these for whoever watches, and a
// follower's shot reaches the enemy through HitZombie. The marker keeps no health of its own: a
// hit goes to every Hittable brain on its object, the zombie brain first, then the fat brute, the
// butcher and the masked man (their relayRank), and then shows the blood.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"

namespace gloam {

class ZombieAI;

// The relayRank of each brain a marker may find.
namespace HitRelayRank {
constexpr int zombieAI = 0;
constexpr int fat = 1;
constexpr int butcher = 2;
constexpr int maskMan = 3;
constexpr int orvelNew = 4, newEnemy = 5;
constexpr int shootingAI = 6;
}  // namespace HitRelayRank

class IAmZombie : public platform::Component {
public:
    platform::Ref<ZombieAI> zombieAI;  // found at start; also among the brains below
    int damage = 50;
    platform::Ref<platform::GameObject> Blood;
    platform::Ref<platform::Transform> target;
    platform::Ref<platform::NavMeshAgent> navMesh;

    void start() override;
    void HitZombie();

private:
    void findBrains();

    std::vector<platform::Ref<platform::Component>> brains_;  // Hittable, in relay order
    bool brainsFound_ = false;
};

}  // namespace gloam
