/*
 * Turns the state of a running world into timeline entries by comparing it with what was seen
 * before. beginFrame notices a new active scene, fixedStep picks objectives out of the physics
 * step's trigger events, and render polls doors, slots, enemies, butchers and the level's panels.
 * The polled parts share one pattern: remember the last state per component, stay silent on first
 * sight and record only a change. The memory is held in lists of Ref, whose entries are dropped
 * once their component is gone.
 */
#include "autoplay/WorldWatcher.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/antagonists/Butcher.h"
#include "ai/squad/FollowAI.h"
#include "autoplay/Enemy.h"
#include "inventory/slots.h"
#include "level/KillCounter.h"
#include "level/LevelClearZone.h"
#include "level/LevelPanels.h"
#include "level/Objectivetrigger.h"
#include "level/nextObjetive.h"
#include "level/trigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "world/HingedDoor.h"

namespace gloam {

using namespace platform;

namespace {

bool isObjective(const GameObject& zone) {
    return zone.getComponent<Objectivetrigger>() || zone.getComponent<nextObjetive>() ||
           zone.getComponent<::gloam::trigger>() || zone.getComponent<LevelClearZone>();
}

// Components of a type in the scenes being played (templates are never played).
template <class T>
std::vector<T*> played(World& world, bool includeInactive = false) {
    std::vector<T*> found = world.findObjectsOfType<T>(includeInactive);
    // Hidden scenes are where the templates live; without this their doors and slots would be
    // tracked as well.
    std::erase_if(found, [](T* c) { return c->gameObject()->scene()->hidden; });
    return found;
}

}  // namespace

WorldWatcher::WorldWatcher(World& world, PlayTimeline& timeline) : world_(world), timeline_(timeline) {}

double WorldWatcher::now() const { return world_.time().unscaledTime(); }

void WorldWatcher::fixedStep(World& world, float) {
    PhysicsService* physics = world.findService<PhysicsService>();
    if (!physics) return;
    for (const TriggerEvent& e : physics->bodies().events().triggers) {
        // Only the moment of entering counts; a player standing in or leaving a zone is passed
        // over.
        if (e.phase != ContactPhase::Enter) continue;
        const Collider* zone = PhysicsService::colliderOf(e.triggerUserId);
        const Collider* other = PhysicsService::colliderOf(e.otherUserId);
        if (!zone || !other || !other->gameObject()->compareTag("Player")) continue;
        GameObject* object = zone->gameObject();
        if (!isObjective(*object)) continue;
        // Once per zone: walking back and forth over a zone is not a new objective.
        if (std::find(reached_.begin(), reached_.end(), object) != reached_.end()) continue;
        reached_.emplace_back(object);
        timeline_.record(now(), "objective reached: " + object->name());
    }
}

// Records on the rising edge only. A door first seen closed is stored as false; when it is open in
// a later frame the event is recorded, staying open adds nothing, and closing and opening again
// records a second one. A component left out of `current` for a while, such as an inactive door,
// keeps its last state until it returns.
template <class T, class State, class Describe>
void WorldWatcher::watch(std::vector<Tracked>& tracked, const std::vector<T*>& current, State state, Describe describe) {
    std::erase_if(tracked, [](const Tracked& t) { return !t.component; });
    for (T* c : current) {
        const bool on = state(*c);
        auto it = std::find_if(tracked.begin(), tracked.end(), [&](const Tracked& t) { return t.component == c; });
        if (it == tracked.end()) {
            tracked.push_back({Ref<Component>(c), on});
            continue;
        }
        if (on && !it->state) timeline_.record(now(), describe(*c));
        it->state = on;
    }
}

// Finished loads are applied at the start of the frame, before anything in the scene acts.
void WorldWatcher::beginFrame(World& world) {
    // Compared by name, so loading the scene that is already active again gives no new entry.
    if (const Scene* active = world.activeScene(); active && active->name != scene_) {
        scene_ = active->name;
        timeline_.record(now(), "scene: " + scene_);
    }
}

void WorldWatcher::render(World& world) {
    const auto named = [](const char* event) {
        return [event](const Component& c) { return std::string(event) + ": " + c.gameObject()->name(); };
    };
    watch(doors_, played<HingedDoor>(world), [](const HingedDoor& d) { return d.isOpen; }, named("door opened"));
    // The bag's cells fill while the inventory panel is closed.
    watch(slots_, played<slots>(world, true), [](const slots& s) { return !s.Empty; }, [](const slots& s) {
        return "item picked: " + (s.itemName.empty() ? s.gameObject()->name() : s.itemName);
    });
    // A body switched off as it goes down still reports the fall.
    std::vector<Component*> brains;
    for (const Enemy& e : Enemy::findAll(world, true)) brains.push_back(e.brain);
    // A cast to a reference throws std::bad_cast on a mismatch, so each brain that Enemy::findAll
    // returns must also be an EnemyStatus.
    const auto status = [](const Component& b) -> const EnemyStatus& { return dynamic_cast<const EnemyStatus&>(b); };
    watch(hunterSees_, brains, [&](const Component& b) { return status(b).seesPlayer(); }, named("hunter seen"));
    const std::vector<FollowAI*> followers = played<FollowAI>(world);
    // Uses its own list beside hunterSees_, because seeing and going down are separate states of
    // the same brain. The text is built only on the frame the fall is noticed, which is when
    // shotThisFrame is asked; each follower that answers yes is added.
    watch(hunterDown_, brains, [&](const Component& b) { return status(b).isDown(); }, [&](const Component& b) {
        std::string event = "hunter down: " + b.gameObject()->name();
        for (const FollowAI* f : followers)
            if (f->shotThisFrame(b.gameObject())) event += " (shot by " + f->gameObject()->name() + ")";
        return event;
    });
    watchHunts(world);
    const LevelPanels* level = world.findObjectOfType<LevelPanels>(true);
    const std::vector<KillCounter*> counters = played<KillCounter>(world, true);
    // With no LevelPanels in the world the panel is null, which counts as not shown and readies
    // the flag for the next level's panel.
    watchPanel(level ? level->gameOverPanel() : nullptr, gameOver_, "game over", nullptr, nullptr);
    watchPanel(level ? level->levelClearPanel() : nullptr, levelClear_, "level clear", level,
               counters.empty() ? nullptr : counters.front());
}

// A target set at start is no news; a change after that is.
void WorldWatcher::watchHunts(World& world) {
    std::erase_if(hunts_, [](const Hunt& h) { return !h.hunter; });
    for (Butcher* b : played<Butcher>(world)) {
        const Transform* target = b->target.get();
        auto it = std::find_if(hunts_.begin(), hunts_.end(), [&](const Hunt& h) { return h.hunter.get() == b; });
        if (it == hunts_.end()) {
            hunts_.push_back({Ref<Component>(b), target});
            continue;
        }
        // Losing a target is stored but not recorded, so going from the player to nothing and back
        // to the player is reported on the return. The stored pointer is only compared, never
        // followed, as its object may be gone by then.
        if (target && target != it->target)
            timeline_.record(now(), "hunter targets: " + b->gameObject()->name() + " goes for " + target->gameObject()->name());
        it->target = target;
    }
}

// `clock` adds the level's clock as the HUD shows it, `kills` the level's kill count.
void WorldWatcher::watchPanel(const GameObject* panel, bool& shown, const std::string& event,
                              const LevelPanels* clock, const KillCounter* kills) {
    // A panel under an inactive parent counts as not shown.
    const bool visible = panel && panel->activeInHierarchy();
    if (visible && !shown) {
        std::string details = clock ? clock->levelClock() : std::string();
        // The comma appears only after a clock text: a clock of "1:05" and 7 kills give "level
        // clear (1:05, 7 killed)", and an empty clock gives "level clear (7 killed)".
        if (kills) details += (details.empty() ? "" : ", ") + std::to_string(kills->kills) + " killed";
        timeline_.record(now(), details.empty() ? event : event + " (" + details + ")");
    }
    // Updated on every call, so a panel that closes and opens again is recorded again.
    shown = visible;
}

void WorldWatcher::shutdown(World&) {
    reached_.clear();
    doors_.clear();
    slots_.clear();
    hunterSees_.clear();
    hunterDown_.clear();
    hunts_.clear();
}

}  // namespace gloam
