#pragma once
// A baked, tiled navigation mesh and its tile cache: nearest-point, path and surface ray queries,
// and obstacles (cylinders, boxes) that carve it at run time, such as doors while they are
// closed. Obstacle changes take effect in update(), which rebuilds the tiles they touch.
// Queries are not thread-safe: they share one search state.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavHandles.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavObstacleShape.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavRaycastHit.h"
#include "platform/nav/NavTileSet.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;
class dtQueryFilter;
struct dtTileCacheAlloc;

namespace platform {

class NavTileCompressor;
class NavTileMeshProcess;

class NavMesh {
public:
    // Most tiles one update() rebuilds; further obstacle work waits for the next update.
    static constexpr int kMaxTileRebuildsPerUpdate = 32;

    // Builds the mesh from baked tiles; null (and logged) when the tiles do not make one.
    static std::unique_ptr<NavMesh> create(const NavMeshSettings& settings, NavTileSet tiles);
    // Empty when `tiles` are well-formed layers of a bake with these settings, else what is wrong.
    static std::string tileProblem(const NavMeshSettings& settings, const NavTileSet& tiles);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& settings() const { return settings_; }
    const NavTileSet& tiles() const { return tiles_; }
    int polygonCount() const;

    // The mesh point nearest to `point` within `maxDistance`, or nothing.
    std::optional<glm::vec3> samplePosition(const glm::vec3& point, float maxDistance) const;
    // Straightened path between the mesh points nearest to `from` and `to` (searched within the
    // agent radius twice over horizontally and the agent height vertically). Reuses `path`'s
    // storage; returns its status.
    NavPathStatus findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const;
    NavRaycastHit raycast(const glm::vec3& from, const glm::vec3& to) const;

    NavObstacleId addObstacle(const NavObstacleShape& shape, bool enabled = true);
    bool removeObstacle(NavObstacleId id);
    // A disabled obstacle keeps its handle and shape but does not carve.
    bool setObstacleEnabled(NavObstacleId id, bool enabled);
    bool obstacleEnabled(NavObstacleId id) const;
    std::size_t obstacleCount() const;

    // Applies obstacle changes made since the last update.
    void update(float dt);
    // No obstacle change is waiting.
    bool upToDate() const;
    // Grows whenever tiles may have been rebuilt, so answers kept from the mesh can tell they are stale.
    std::uint64_t revision() const { return revision_; }

    // For NavCrowd, which steers its agents over this mesh.
    dtNavMesh* detourMesh() const { return mesh_.get(); }

private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
        void operator()(dtTileCache* cache) const;
    };
    struct ObstacleSlot {
        NavObstacleShape shape;
        std::uint32_t generation = 1;
        std::uint32_t ref = 0;  // in the tile cache while it carves
        bool used = false;
        bool enabled = false;
        bool released = false;  // removed by its owner; the slot frees once the carve is undone
        bool waiting = false;   // the tile cache's request queue was full; retried in update()
    };

    NavMesh();
    bool init(const NavMeshSettings& settings, NavTileSet tiles);
    ObstacleSlot* findObstacle(NavObstacleId id);
    const ObstacleSlot* findObstacle(NavObstacleId id) const;
    void syncObstacle(std::uint32_t slot);
    bool nearestPoly(const glm::vec3& point, const glm::vec3& halfExtents, std::uint32_t& ref,
                     glm::vec3& nearest) const;

    NavMeshSettings settings_;
    // The layers and the helpers are declared before the Detour objects that use them, so they
    // outlive them.
    NavTileSet tiles_;
    glm::vec3 queryHalfExtents_{1.f};
    std::unique_ptr<dtTileCacheAlloc> allocator_;
    std::unique_ptr<NavTileCompressor> compressor_;
    std::unique_ptr<NavTileMeshProcess> meshProcess_;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
    std::unique_ptr<dtTileCache, DetourDeleter> tileCache_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<ObstacleSlot> obstacles_;
    std::vector<std::uint32_t> freeObstacleSlots_;
    mutable std::vector<std::uint32_t> pathPolys_;
    mutable std::vector<float> straightPath_;
    bool pendingTiles_ = false;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
