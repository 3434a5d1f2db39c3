#pragma once
// Plays a route in a running world through the player's own inputs: pointer taps on widgets
// (through the input layer's touches, so the interface's event system routes them), named
// buttons, the movement and look axes. It acts at the start of every frame, before the input
// step, on what the world looked like at the end of the last one. Steps time out on the run's
// unscaled clock, so a paused game (time scale 0) still fails a stuck step.

#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "autoplay/Enemy.h"
#include "autoplay/PlayTimeline.h"
#include "autoplay/PlayerPilot.h"
#include "autoplay/Route.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"

namespace platform {
class Component;
class GameObject;
class World;
}  // namespace platform

namespace gloam {

class AutoplayDriver : public platform::WorldService {
public:
    static constexpr platform::ServiceKind kKind = platform::ServiceKind::RunDriver;
    enum class Status { Running, Passed, Failed };

    AutoplayDriver(platform::World& world, Route route, PlayTimeline& timeline);

    Status status() const { return status_; }
    const Route& route() const { return route_; }
    // The failing step's number (1-based) and why; 0 and empty while nothing failed.
    int failedStep() const { return failedStep_; }
    const std::string& failure() const { return failure_; }
    // "autoplay: <route> passed in 12.3 s" or "... failed at step N (<verb>): <why>".
    std::string resultLine() const;
    // Ends a run that is still going (the run's time cap): the current step fails with `why`.
    void abort(const std::string& why);
    // The run fails once the run's clock passes this many seconds (default: none).
    void setTimeCap(double seconds) { cap_ = seconds; }
    // Whether the run is done (passed or failed); the game is then asked to quit.
    bool finished() const { return status_ != Status::Running; }

    void beginFrame(platform::World& world) override;
    void shutdown(platform::World& world) override;

private:
    enum class Progress { Running, Done, Failed };

    double now() const;
    void begin();
    Progress run(const RouteStep& step);
    Progress tap(const RouteStep& step);
    Progress press(const RouteStep& step);
    // A named button some loaded scene, key or pad button stands for.
    bool buttonDeclared(const std::string& name) const;
    Progress go(const RouteStep& step);
    Progress face(const RouteStep& step);
    Progress fire(const RouteStep& step);
    Progress fail(std::string why);
    void finish(Status status);
    void letGo();
    void hold(const char* button);
    bool inPlainView(const Enemy& enemy, const glm::vec3& aim) const;
    platform::Component* nearestLivingEnemy(float reach) const;
    platform::GameObject* activeObject(const std::string& name) const;

    platform::World& world_;
    Route route_;
    PlayTimeline& timeline_;
    PlayerPilot pilot_;
    Status status_ = Status::Running;
    std::size_t index_ = 0;
    bool started_ = false;
    double stepStart_ = 0.0;
    double finishedAt_ = 0.0;
    double cap_ = -1.0;
    int phase_ = 0;        // where a tap or press is
    std::string waiting_;  // why the step has not completed yet, for its timeout message
    std::string failure_;
    int failedStep_ = 0;
    bool holdsButton_ = false;
    std::string heldButton_;
    bool touching_ = false;
    float touchX_ = 0.f, touchY_ = 0.f;
    bool walking_ = false;
    platform::Ref<platform::Component> quarry_;  // the brain of the enemy under fire
};

}  // namespace gloam
