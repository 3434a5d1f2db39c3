/*
 * Spawns zombies from a repeating timer that start sets up once. Each attempt checks the parent,
 * the cap and the two lists before it draws a random point and template, so an attempt that fails
 * these checks makes no copy. Setup faults are logged once per kind, each through its own flag,
 * while a full parent is passed over silently.
 */
#include "ai/squad/GenerateZombies.h"

#include "ai/squad/ZombieAI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"

namespace gloam {

using namespace platform;

namespace {
constexpr float kSpawnedSight = 100.f;  // spawned zombies are meant to come for the player
}  // namespace

GLOAM_COMPONENT(GenerateZombies, platform::Component) {
    t.field("prefebs", &GenerateZombies::prefebs);
    t.field("points", &GenerateZombies::points);
    t.field("maxZombies", &GenerateZombies::maxZombies);
    t.field("zombieParent", &GenerateZombies::zombieParent);
    t.field("startInvoke", &GenerateZombies::startInvoke);
    t.field("generateInvoke", &GenerateZombies::generateInvoke);
    t.method("instantiateZombies", &GenerateZombies::instantiateZombies);
}

void GenerateZombies::start() { invokeRepeating("instantiateZombies", startInvoke, generateInvoke); }

void GenerateZombies::complainOnce(bool& said, const char* what) {
    if (said) return;
    said = true;
    logWarning("GenerateZombies on '", gameObject()->name(), "': ", what);
}

void GenerateZombies::instantiateZombies() {
    if (!zombieParent) return complainOnce(saidNoParent_, "no zombieParent to count and hold the zombies; none is spawned");
    // Every child counts, whether it is a zombie or not: with maxZombies at 5, four children allow
    // one more spawn and five allow none.
    if (int(zombieParent->childCount()) >= maxZombies) return;
    if (points.empty()) return complainOnce(saidNoPoints_, "points is empty; no zombie is spawned");
    if (prefebs.empty()) return complainOnce(saidNoTemplates_, "prefebs is empty; no zombie is spawned");
    Random& random = world().random();
    const Transform* point = points[std::size_t(random.range(0, int(points.size())))].get();
    const GameObject* kind = prefebs[std::size_t(random.range(0, int(prefebs.size())))].root.get();
    if (!point || !kind) return complainOnce(saidBadPick_, "a picked entry of points or prefebs is empty; that attempt spawns nothing");
    GameObject* zombie = world().instantiate(*kind, point->position(), point->rotation(), zombieParent.get());
    ZombieAI* brain = zombie->getComponentInChildren<ZombieAI>(true);
    // The copy already sits under zombieParent at this point, so one without a ZombieAI still
    // takes up a place in the count.
    if (!brain) return complainOnce(saidNoBrain_, "a template in prefebs has no ZombieAI; its copy stays as it is");
    // Written to the copy after it is made, so these replace the template's own values for this
    // zombie alone.
    brain->aiState = ZombieAI::AiState::AI;
    brain->DetectionDistance = kSpawnedSight;
}

}  // namespace gloam
