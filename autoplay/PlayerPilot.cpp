#include "autoplay/PlayerPilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavService.h"
#include "platform/packages/character/PlayerMover.h"

namespace gloam {

using namespace platform;

namespace {

constexpr float kTurnRate = 360.f;        // degrees per second, a brisk turn of the head
constexpr float kReplanSeconds = 0.5f;    // the path follows doors opening and closing
constexpr float kCornerReached = 0.35f;   // metres: steer on to the next corner
constexpr float kSlowDownDistance = 1.f;  // metres before the goal where the stick eases off
constexpr float kMinDeflection = 0.4f;
constexpr float kMinGain = 0.05f;
constexpr float kMaxGain = 100.f;
// A view without pitch looks from about head height.
constexpr float kDefaultEyeHeight = 0.6f;

glm::vec3 flat(const glm::vec3& v) { return {v.x, 0.f, v.z}; }

float yawOf(const glm::vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

float wrapDegrees(float a) {
    a = std::fmod(a + 180.f, 360.f);
    if (a < 0.f) a += 360.f;
    return a - 180.f;
}

}  // namespace

float PlayerPilot::LookAxis::command(float angle, float error, float limit) {
    const float moved = wrapDegrees(angle - lastAngle);
    // A view that did not move (a pause, a panel, a pitch limit) says nothing about the mover.
    if (std::abs(lastInput) > 1e-4f && std::abs(moved) > 1e-3f && moved / lastInput > 0.f)
        degreesPerUnit = std::clamp(0.5f * degreesPerUnit + 0.5f * moved / lastInput, kMinGain, kMaxGain);
    lastInput = std::clamp(error, -limit, limit) / degreesPerUnit;
    lastAngle = angle;
    return lastInput;
}

GameObject* PlayerPilot::player() const {
    for (GameObject* g : world_.findAllWithTag("Player"))
        if (g->activeInHierarchy() && !g->scene()->hidden) return g;
    return nullptr;
}

// The view is the mover's when it keeps one apart from the body (the body may face where it
// walks); otherwise the body's facing is the view.
PlayerPilot::View PlayerPilot::view(const GameObject& player) const {
    View v;
    const glm::vec3 at = player.transform()->position();
    if (const PlayerMover* mover = player.getComponent<PlayerMover>()) {
        v.yaw = mover->yaw();
        v.pitch = mover->pitch();
        v.pitches = true;
        v.minPitch = mover->minPitch;
        v.maxPitch = mover->maxPitch;
        v.eye = at + glm::vec3(0.f, mover->headHeight, 0.f);
        return v;
    }
    v.yaw = yawOf(player.transform()->forward());
    v.eye = at + glm::vec3(0.f, kDefaultEyeHeight, 0.f);
    return v;
}

float PlayerPilot::View::pitchToward(const glm::vec3& to) const {
    const float across = std::max(glm::length(flat(to)), 1e-3f);
    return std::clamp(-glm::degrees(std::atan2(to.y, across)), minPitch, maxPitch);
}

float PlayerPilot::View::errorTo(const glm::vec3& point) const {
    const glm::vec3 to = point - eye;
    if (glm::length(flat(to)) < 1e-3f) return 0.f;
    const float yawError = std::abs(wrapDegrees(yawOf(to) - yaw));
    if (!pitches) return yawError;
    return std::max(yawError, std::abs(pitchToward(to) - pitch));
}

float PlayerPilot::viewError(const glm::vec3& point) const {
    const GameObject* p = player();
    return p ? view(*p).errorTo(point) : 0.f;
}

float PlayerPilot::turnToward(const glm::vec3& point) {
    const GameObject* p = player();
    return p ? turn(view(*p), point) : 0.f;
}

float PlayerPilot::turn(const View& v, const glm::vec3& point) {
    const float error = v.errorTo(point);
    const glm::vec3 to = point - v.eye;
    const float across = glm::length(flat(to));
    const float limit = kTurnRate * world_.time().unscaledDeltaTime();
    Input& input = world_.service<Input>();
    const float yawError = across < 1e-3f ? 0.f : wrapDegrees(yawOf(to) - v.yaw);
    input.addAxisDelta("Mouse X2", yawAxis_.command(v.yaw, yawError, limit));
    if (v.pitches) {
        // "Mouse Y2" looks up, against the pitch's sense.
        const float pitchError = v.pitchToward(to) - v.pitch;
        input.addAxisDelta("Mouse Y2", pitchAxis_.command(-v.pitch, -pitchError, limit));
    }
    return error;
}

void PlayerPilot::plan(const glm::vec3& from, const glm::vec3& goal) {
    const double now = world_.time().unscaledTime();
    if (!path_.corners.empty() && pathGoal_ == goal && now - plannedAt_ < kReplanSeconds) return;
    pathGoal_ = goal;
    plannedAt_ = now;
    path_ = {};
    const NavService* nav = world_.findService<NavService>();
    if (nav && nav->mesh()) nav->mesh()->findPath(from, goal, path_);
    // Without a mesh, or past its reach (a closed door carves it), head straight on.
    if (path_.status != NavPathStatus::Complete) path_.corners.push_back(goal);
}

float PlayerPilot::walkToward(const glm::vec3& goal) {
    GameObject* p = player();
    if (!p) return INFINITY;
    const glm::vec3 at = p->transform()->position();
    const float distance = horizontalDistance(goal, at);
    plan(at, goal);
    glm::vec3 steer = goal;
    for (const glm::vec3& corner : path_.corners) {
        if (horizontalDistance(corner, at) > kCornerReached) {
            steer = corner;
            break;
        }
    }
    const View v = view(*p);
    // Looks ahead at eye height, as a person walking does.
    turn(v, {steer.x, v.eye.y, steer.z});
    glm::vec3 dir = flat(steer - at);
    if (glm::length(dir) < 1e-4f) {
        stop();
        return distance;
    }
    dir = glm::normalize(dir) * std::clamp(distance / kSlowDownDistance, kMinDeflection, 1.f);
    const float yaw = glm::radians(v.yaw);
    const glm::vec3 forward(std::sin(yaw), 0.f, std::cos(yaw));
    const glm::vec3 right(std::cos(yaw), 0.f, -std::sin(yaw));
    Input& input = world_.service<Input>();
    input.setAxis("Horizontal", glm::dot(dir, right), AxisSource::Gamepad);
    input.setAxis("Vertical", glm::dot(dir, forward), AxisSource::Gamepad);
    return distance;
}

void PlayerPilot::stop() {
    Input& input = world_.service<Input>();
    input.setAxis("Horizontal", 0.f, AxisSource::Gamepad);
    input.setAxis("Vertical", 0.f, AxisSource::Gamepad);
}

}  // namespace gloam
