#pragma once
// The world's navigation: one baked mesh, its crowd of agents and its carving obstacles. Agents
// and obstacles that appear before the mesh is baked join it when it is.

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/WorldService.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavCrowdSettings.h"
#include "platform/nav/NavInputGeometry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSettings.h"

namespace platform {

class NavMeshAgent;
class NavMeshObstacle;

class NavService : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Navigation;
    explicit NavService(World&) {}
    ~NavService() override;

    // Bakes (or loads from the disk cache) the mesh of this geometry and rebuilds the crowd.
    bool bake(const NavInputGeometry& geometry, const NavMeshSettings& settings = {});
    bool lastBakeFromCache() const { return fromCache_; }
    // Counts the bakes so far; the surface that made the mesh in use knows it by this number.
    int bakeCount() const { return bakes_; }
    // Drops the mesh of bake `number` (its level is gone), unless a later bake replaced it:
    // agents then wait for the next bake instead of joining a mesh of a level no longer there.
    void discard(int number);
    NavMesh* mesh() const { return mesh_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    void setCrowdSettings(const NavCrowdSettings& s) { crowdSettings_ = s; }

    std::optional<glm::vec3> samplePosition(const glm::vec3& p, float maxDistance) const;

    void navigation(World& world, float dt) override;
    void shutdown(World& world) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void add(NavMeshAgent& a);
    void remove(NavMeshAgent& a);
    void add(NavMeshObstacle& o);
    void remove(NavMeshObstacle& o);
    void join(NavMeshAgent& a);
    void join(NavMeshObstacle& o);
    template <class T> void addTo(std::vector<T*>& list, T& item);
    template <class T> void removeFrom(std::vector<T*>& list, T& item);

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    NavCrowdSettings crowdSettings_;
    bool fromCache_ = false;
    int bakes_ = 0;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
};

}  // namespace platform
