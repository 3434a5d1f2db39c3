#pragma once
// Moves the player the way a person's hands would: the look axes ("Mouse X2", "Mouse Y2") turn
// and pitch the view and the movement axes ("Horizontal", "Vertical") push relative to it.
// Nothing here touches a transform. How far a unit of look axis turns depends on the mover and
// its settings, so the pilot learns it from how the view answered the last frame's turn.

#include <glm/vec3.hpp>

#include "platform/nav/NavPath.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace gloam {

class PlayerPilot {
public:
    explicit PlayerPilot(platform::World& world) : world_(world) {}

    // The active object tagged "Player" in a played scene, or nullptr (a level still loading).
    platform::GameObject* player() const;

    // The largest angle in degrees (yaw or, where the view pitches, pitch) between the view and
    // `point`; 0 without a player.
    float viewError(const glm::vec3& point) const;
    // One frame of turning the view toward `point`, at most a person's turn rate; returns the
    // angle left before this frame's turn (as viewError).
    float turnToward(const glm::vec3& point);
    // One frame of walking toward `goal`, along the navigation mesh's path when the level has
    // one, looking where it goes; returns the horizontal distance left.
    float walkToward(const glm::vec3& goal);
    // Lets go of the movement axes.
    void stop();
    // Forgets the path, as when a new goal is given.
    void newGoal() { path_.corners.clear(); }

private:
    // One look axis and how many degrees of view a unit of it gave last time.
    struct LookAxis {
        float degreesPerUnit = 2.f;  // a typical mover's turn speed until the first answer
        float lastInput = 0.f;
        float lastAngle = 0.f;
        // Axis input for one frame that closes `error` (degrees in the axis's positive sense)
        // by at most `limit` degrees; `angle` is where the view is now in that sense.
        float command(float angle, float error, float limit);
    };
    struct View {
        float yaw = 0.f;    // degrees; 0 looks along +z, positive turns toward +x
        float pitch = 0.f;  // degrees; positive looks down
        bool pitches = false;
        float minPitch = 0.f, maxPitch = 0.f;  // the mover's limits
        glm::vec3 eye{0.f};
        // The pitch that looks at `to` (from the eye), within the limits.
        float pitchToward(const glm::vec3& to) const;
        // As viewError, from this view.
        float errorTo(const glm::vec3& point) const;
    };
    View view(const platform::GameObject& player) const;
    // One frame of turning `v` toward `point`; returns the angle left before the turn.
    float turn(const View& v, const glm::vec3& point);
    void plan(const glm::vec3& from, const glm::vec3& goal);

    platform::World& world_;
    LookAxis yawAxis_;
    LookAxis pitchAxis_;
    platform::NavPath path_;
    glm::vec3 pathGoal_{0.f};
    double plannedAt_ = -1.0;
};

}  // namespace gloam
