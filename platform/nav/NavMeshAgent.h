#pragma once
// A character that walks the navigation mesh: it is given a destination and moves its object
// there with the crowd, avoiding other agents. Disabled, it keeps its place and leaves the
// crowd. Its speed follows the object's Timeline clock.

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/nav/NavHandles.h"

namespace platform {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.f;  // degrees per second the object turns toward its motion
    float acceleration = 8.f;
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    bool updatePosition = true;
    bool updateRotation = true;

    // False (logged by the crowd) when no mesh point is near the target. Before the agent is on a
    // mesh, the destination is kept and applied when it joins.
    bool setDestination(const glm::vec3& target);
    std::optional<glm::vec3> destination() const;
    // Distance along the path still to walk; 0 without a path and on arrival.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    bool isStopped() const;
    void setStopped(bool stopped);
    void resetPath();
    // Moves the agent (and its object) at once, keeping no path.
    void warp(const glm::vec3& position);
    glm::vec3 velocity() const;
    bool isOnNavMesh() const { return bool(id_); }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavService;
    NavAgentId id_;
    int serviceIndex_ = -1;
    std::optional<glm::vec3> pendingDestination_;
    bool pendingStopped_ = false;
    float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedStopping_ = -1, appliedScale_ = -1;
};

}  // namespace platform
