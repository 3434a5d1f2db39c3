#pragma once
// Watches a running level for what a person playing it would remark on and writes it to the
// timeline: scenes coming up, objectives reached, items picked, doors opening, enemies of any
// kind seeing the player or going down ("hunter seen", "hunter down", naming the follower whose
// shot brought it down), a butcher turning on another target, and the level
// controller's game-over and level-clear panels (with the level's clock and, where the level
// counts them, its kills). Only changes count: a
// door already open when it is first seen is not news.

#include <string>
#include <vector>

#include "autoplay/PlayTimeline.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {
class Component;
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace gloam {

class KillCounter;
class LevelPanels;

class WorldWatcher : public platform::WorldService {
public:
    static constexpr platform::ServiceKind kKind = platform::ServiceKind::RunWatcher;
    // Objectives are heard from the physics step's trigger events; the service order runs the
    // watcher's fixed step after the physics step.
    WorldWatcher(platform::World& world, PlayTimeline& timeline);

    // Where the watcher reads its clock: the run's unscaled time, which pauses do not stop.
    double now() const;

    void beginFrame(platform::World& world) override;
    void fixedStep(platform::World& world, float dt) override;
    void render(platform::World& world) override;
    void shutdown(platform::World& world) override;

private:
    struct Tracked {
        platform::Ref<platform::Component> component;
        bool state = false;
    };
    // Records describe(c) for every component in `current` whose state went from false to true.
    template <class T, class State, class Describe>
    void watch(std::vector<Tracked>& tracked, const std::vector<T*>& current, State state, Describe describe);
    void watchHunts(platform::World& world);
    void watchPanel(const platform::GameObject* panel, bool& shown, const std::string& event,
                    const LevelPanels* clock, const KillCounter* kills);

    platform::World& world_;
    PlayTimeline& timeline_;
    std::string scene_;
    std::vector<platform::Ref<platform::GameObject>> reached_;
    std::vector<Tracked> doors_;
    std::vector<Tracked> slots_;
    std::vector<Tracked> hunterSees_;
    std::vector<Tracked> hunterDown_;
    // Each butcher's target when last seen.
    struct Hunt {
        platform::Ref<platform::Component> hunter;
        const platform::Transform* target = nullptr;
    };
    std::vector<Hunt> hunts_;
    bool gameOver_ = false;
    bool levelClear_ = false;
};

}  // namespace gloam
