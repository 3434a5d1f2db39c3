#include "autoplay/WorldWatcher.h"

#include <algorithm>

#include "ai/antagonists/GrannyAi.h"
#include "inventory/slots.h"
#include "level/LevelClearZone.h"
#include "level/Objectivetrigger.h"
#include "level/gamecontroller.h"
#include "level/nextObjetive.h"
#include "level/trigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiQuery.h"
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
    std::erase_if(found, [](T* c) { return c->gameObject()->scene()->hidden; });
    return found;
}

}  // namespace

WorldWatcher::WorldWatcher(World& world, Timeline& timeline) : world_(world), timeline_(timeline) {}

double WorldWatcher::now() const { return world_.time().unscaledTime(); }

void WorldWatcher::fixedStep(World& world, float) {
    PhysicsService* physics = world.findService<PhysicsService>();
    if (!physics) return;
    for (const TriggerEvent& e : physics->bodies().events().triggers) {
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
    const std::vector<GrannyAi*> hunters = played<GrannyAi>(world);
    watch(hunterSees_, hunters, [](const GrannyAi& h) { return h.seesPlayer(); }, named("hunter seen"));
    watch(hunterDown_, hunters, [](const GrannyAi& h) { return h.CurrentHealth <= 0; }, named("hunter down"));
    watchPanel("Game Over Panel", gameOver_, "game over", false);
    watchPanel("Level Clear Panel", levelClear_, "level clear", true);
}

void WorldWatcher::watchPanel(const char* name, bool& shown, const std::string& event, bool withTime) {
    const GameObject* panel = UiQuery(world_).findObject(name);
    const bool visible = panel && panel->activeInHierarchy();
    if (visible && !shown) {
        const std::string time = withTime ? levelTime() : std::string();
        timeline_.record(now(), time.empty() ? event : event + " (" + time + ")");
    }
    shown = visible;
}

// The level's clock as the HUD timer shows it.
std::string WorldWatcher::levelTime() const {
    const gamecontroller* controller = world_.findObjectOfType<gamecontroller>(true);
    const Text* label = controller ? controller->text.get() : nullptr;
    return label ? label->plainText() : std::string();
}

void WorldWatcher::shutdown(World&) {
    reached_.clear();
    doors_.clear();
    slots_.clear();
    hunterSees_.clear();
    hunterDown_.clear();
}

}  // namespace gloam
