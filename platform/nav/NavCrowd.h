#pragma once
// Agents that walk the navigation mesh to destinations and steer around each other (Detour's
// crowd). The crowd owns agent positions: callers read them after update() and write them back
// to their objects; setPosition() warps an agent. The NavMesh must outlive the crowd.
//
// An agent has arrived when its path to the destination is no longer than its stopping
// distance: it stops dead, and has no path and no remaining distance until it gets a new
// destination. Queries on an unknown or removed agent answer zero/false; changes to one are
// refused with a warning.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavAgentParams.h"
#include "platform/nav/NavCrowdSettings.h"
#include "platform/nav/NavHandles.h"

class dtCrowd;
class dtNavMeshQuery;
struct dtCrowdAgent;

namespace platform {

class NavMesh;

class NavCrowd {
public:
    // Null (and logged) when the settings are unusable.
    static std::unique_ptr<NavCrowd> create(NavMesh& mesh, const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    const NavCrowdSettings& settings() const { return settings_; }

    // Puts an agent on the mesh point nearest to `position`; no agent (and a warning) when the
    // mesh is not near or the crowd holds maxAgents already. The crowd makes room as it fills.
    NavAgentId addAgent(const glm::vec3& position, const NavAgentParams& params = {});
    bool removeAgent(NavAgentId agent);
    bool contains(NavAgentId agent) const;
    std::size_t agentCount() const { return agentCount_; }

    // Sends the agent to the mesh point nearest to `target`; false (and the agent keeps what it
    // was doing) when no mesh point is within destinationSearchDistance.
    bool setDestination(NavAgentId agent, const glm::vec3& target);
    // Forgets the destination; the agent slows to a halt.
    bool resetPath(NavAgentId agent);
    // A stopped agent stands still but keeps its destination and path.
    bool setStopped(NavAgentId agent, bool stopped);
    bool setParams(NavAgentId agent, const NavAgentParams& params);
    bool setSpeed(NavAgentId agent, float speed);
    // Runs the agent on a slower or faster clock: speed scales by `scale`, acceleration by its
    // square, so the agent takes the same path, only slower. 0 freezes it.
    bool setTimeScale(NavAgentId agent, float scale);
    // Moves the agent at once to the mesh point nearest to `position`, keeping its destination.
    bool setPosition(NavAgentId agent, const glm::vec3& position);

    glm::vec3 position(NavAgentId agent) const;
    glm::vec3 velocity(NavAgentId agent) const;
    std::optional<glm::vec3> destination(NavAgentId agent) const;
    NavAgentParams params(NavAgentId agent) const;
    float timeScale(NavAgentId agent) const;
    // Length of the agent's path to its destination along the path corners; while the path is
    // still planned, the straight distance. 0 without a destination and after arrival.
    float remainingDistance(NavAgentId agent) const;
    // Walking a planned path (which may end short of an unreachable destination).
    bool hasPath(NavAgentId agent) const;
    bool pathPending(NavAgentId agent) const;
    // The planned path ends short of the destination, which cannot be reached now.
    bool pathPartial(NavAgentId agent) const;
    bool isStopped(NavAgentId agent) const;
    bool hasArrived(NavAgentId agent) const;

    // Plans, steers and moves every agent by `dt` seconds.
    void update(float dt);

private:
    struct AgentSlot {
        NavAgentParams params;
        glm::vec3 destination{0.f};
        float timeScale = 1.f;
        std::uint32_t generation = 1;
        bool used = false;
        bool stopped = false;
        bool hasDestination = false;
        bool arrived = false;
    };

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavCrowd(NavMesh& mesh, const NavCrowdSettings& settings);
    std::unique_ptr<dtCrowd, CrowdDeleter> makeCrowd(int capacity) const;
    bool init();
    bool grow();
    AgentSlot* find(NavAgentId agent);
    const AgentSlot* find(NavAgentId agent) const;
    AgentSlot* findForChange(NavAgentId agent, const char* operation);
    const dtCrowdAgent* detourAgent(NavAgentId agent) const;
    bool nearestOnMesh(const glm::vec3& point, const glm::vec3& halfExtents, std::uint32_t& ref,
                       glm::vec3& nearest) const;
    void applyParams(std::uint32_t slot);
    bool slideDestination(std::uint32_t slot, std::uint32_t ref, const glm::vec3& target);
    bool completePath(const dtCrowdAgent& agent) const;
    float cornerDistance(const dtCrowdAgent& agent, bool& reachesEnd) const;
    void arrive(std::uint32_t slot);

    NavMesh& mesh_;
    NavCrowdSettings settings_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::unique_ptr<dtNavMeshQuery, CrowdDeleter> query_;
    std::vector<AgentSlot> agents_;
    std::size_t agentCount_ = 0;
    int capacity_ = 0;
    glm::vec3 placementExtents_{1.f};
    mutable std::vector<float> corners_;
    // The last nearest-point answer: a horde sent after one player asks the same each frame.
    struct NearestAnswer {
        glm::vec3 point{0.f};
        glm::vec3 halfExtents{0.f};
        std::uint64_t revision = 0;
        bool kept = false;
        bool found = false;
        std::uint32_t ref = 0;
        glm::vec3 nearest{0.f};
    };
    mutable NearestAnswer lastNearest_;
};

}  // namespace platform
