/*
 * Gathers the Hittable components of its own object, sorted by rank, and passes each shot on to
 * them in that order. The search runs at start, and also earlier if a hit arrives first; start
 * then simply repeats it and replaces the list.
 */
#include "ai/squad/IAmZombie.h"

#include <algorithm>

#include "ai/squad/ZombieAI.h"
#include "platform/core/Registration.h"
#include "platform/packages/character/Hittable.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(IAmZombie, platform::Component) {
    t.field("zombieAI", &IAmZombie::zombieAI);
    t.field("damage", &IAmZombie::damage);
    t.field("Blood", &IAmZombie::Blood);
    t.field("target", &IAmZombie::target);
    t.field("navMesh", &IAmZombie::navMesh);
    t.method("HitZombie", &IAmZombie::HitZombie);
}

void IAmZombie::start() { findBrains(); }

// Also on the first hit, for a marker hit while still switched off (a lying zombie's), whose start has not run.
void IAmZombie::findBrains() {
    brainsFound_ = true;
    zombieAI = gameObject()->getComponent<ZombieAI>();
    std::vector<Component*> found;
    for (const auto& c : gameObject()->components())
        if (dynamic_cast<Hittable*>(c.get())) found.push_back(c.get());
    // The stable sort keeps brains of equal rank in the order of the object's components, so the
    // relay order is repeatable.
    std::stable_sort(found.begin(), found.end(), [](Component* a, Component* b) {
        return dynamic_cast<Hittable*>(a)->relayRank() < dynamic_cast<Hittable*>(b)->relayRank();
    });
    brains_.assign(found.begin(), found.end());
}

void IAmZombie::HitZombie() {
    if (!brainsFound_) findBrains();
    const Hit hit = Hittable::of(HitKind::Shot, damage);
    // An entry that yields null also casts to null and is skipped, so the remaining brains still
    // get the hit.
    for (const Ref<Component>& brain : brains_)
        if (auto* h = dynamic_cast<Hittable*>(brain.get())) h->takeHit(hit);
    if (Blood) Blood->setActive(true);
}

}  // namespace gloam
