/*
 * Builds a Detour navigation mesh from baked tile layers, answers point, path and ray queries on
 * it, and carves obstacles out of it at run time. create() checks its input, then init() fills the
 * tile cache, builds the polygon tiles and sets up the query object. Obstacle calls record the
 * wanted state in a slot; syncObstacle() compares it with what the tile cache holds and files a
 * request. update() retries requests that found no room and rebuilds a bounded number of tiles, so
 * queries see a changed obstacle only after later updates.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <type_traits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/PooledHeap.h"
#include "platform/nav/NavTileCompressor.h"
#include "platform/nav/NavTileMeshProcess.h"

namespace platform {

// The methods hand 32-bit integers straight to Detour as ref pointers; a Detour built with 64-bit
// polygon refs must fail here instead of writing past them.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "NavMesh stores polygon refs as 32 bits");
static_assert(std::is_same_v<dtObstacleRef, std::uint32_t>, "NavMesh stores obstacle refs as 32 bits");

namespace {

void* detourAllocate(std::size_t size, dtAllocHint) { return pooled_heap::allocate(size); }

// Set before main, ahead of any mesh: every block Detour frees goes back where it came from.
const bool detourOnPooledHeap = [] {
    if (pooled_heap::kUsed) dtAllocSetCustom(detourAllocate, pooled_heap::release);
    return true;
}();

// Rounded up to a multiple of 4, as Detour does when it places the cell data behind the header: 54
// bytes would become 56.
constexpr int kLayerHeaderSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~3;

// Detour takes points as three consecutive floats, which is how glm lays out x, y and z.
const float* ptr(const glm::vec3& v) { return &v.x; }

// A Detour status carries detail bits beside its success or failure flag, so several reasons can
// be appended to one message.
std::string statusText(dtStatus status) {
    std::ostringstream out;
    out << "status 0x" << std::hex << status;
    if (status & DT_WRONG_MAGIC) out << " (wrong magic)";
    if (status & DT_WRONG_VERSION) out << " (wrong version)";
    if (status & DT_OUT_OF_MEMORY) out << " (out of memory)";
    if (status & DT_INVALID_PARAM) out << " (invalid parameter)";
    if (status & DT_BUFFER_TOO_SMALL) out << " (buffer too small)";
    return out.str();
}

std::string describe(const glm::vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The faces count as inside. A NaN coordinate fails the comparisons and so counts as outside.
bool withinBox(const glm::vec3& p, const glm::vec3& center, const glm::vec3& halfExtents) {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= halfExtents.x && d.y <= halfExtents.y && d.z <= halfExtents.z;
}

}  // namespace

// Objects from Detour's dtAlloc functions must go back through the matching dtFree call, since
// plain delete would bypass Detour's allocator.
void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
void NavMesh::DetourDeleter::operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() = default;

// Returns an empty string when the tiles are usable, otherwise the first problem found. The
// header's length is checked before it is read, and its sizes before the expected byte count is
// derived from them.
std::string NavMesh::tileProblem(const NavMeshSettings& settings, const NavTileSet& tiles) {
    if (tiles.tilesX <= 0 || tiles.tilesZ <= 0)
        return "the tile grid is empty (" + std::to_string(tiles.tilesX) + " x " + std::to_string(tiles.tilesZ) + ")";
    if (tiles.layers.empty()) return "there is no walkable surface";
    for (std::size_t i = 0; i < tiles.layers.size(); ++i) {
        const std::vector<std::uint8_t>& layer = tiles.layers[i];
        const std::string where = "layer " + std::to_string(i) + ": ";
        if (layer.size() < static_cast<std::size_t>(kLayerHeaderSize)) return where + "shorter than its header";
        dtTileCacheLayerHeader header;
        // Copied out because a byte vector's contents should not be read in place as a struct.
        std::memcpy(&header, layer.data(), sizeof header);
        if (header.magic != DT_TILECACHE_MAGIC) return where + "wrong magic";
        if (header.version != DT_TILECACHE_VERSION) return where + "wrong version";
        if (header.tx < 0 || header.tx >= tiles.tilesX || header.ty < 0 || header.ty >= tiles.tilesZ)
            return where + "tile (" + std::to_string(header.tx) + ", " + std::to_string(header.ty) +
                   ") is outside the grid";
        if (header.tlayer < 0 || header.tlayer >= 255) return where + "bad layer index";
        if (header.width != settings.tileSize || header.height != settings.tileSize)
            return where + "size " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                   " does not match the tile size " + std::to_string(settings.tileSize);
        if (header.minx > header.maxx || header.maxx >= header.width || header.miny > header.maxy ||
            header.maxy >= header.height)
            return where + "bad used area";
        // Three bytes per cell follow the header: a 48 x 48 layer needs 3 * 2304 = 6912 bytes
        // after it. A layer whose cell data is stored shorter than that is refused.
        const std::size_t expected = kLayerHeaderSize + 3u * header.width * header.height;
        if (layer.size() != expected)
            return where + std::to_string(layer.size()) + " bytes where " + std::to_string(expected) + " belong";
    }
    return {};
}

// The settings are checked first because the tile check compares each layer with
// settings.tileSize. If init() fails part-way, the unique_ptr frees whatever had been built, so
// callers get a complete mesh or null.
std::unique_ptr<NavMesh> NavMesh::create(const NavMeshSettings& settings, NavTileSet tiles) {
    if (const std::string problem = settings.problem(); !problem.empty()) {
        logError("navmesh: bad settings: ", problem, "; no mesh is made");
        return nullptr;
    }
    if (const std::string problem = tileProblem(settings, tiles); !problem.empty()) {
        logError("navmesh: baked tiles are unusable: ", problem, "; no mesh is made");
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    if (!mesh->init(settings, std::move(tiles))) return nullptr;
    return mesh;
}

// Settings and tiles are stored first because the tile cache is given pointers into tiles_. After
// this, the layers must not be resized or replaced while the cache exists.
bool NavMesh::init(const NavMeshSettings& settings, NavTileSet tiles) {
    settings_ = settings;
    tiles_ = std::move(tiles);
    // The search box for path and ray endpoints: with a radius of 0.5, a cell size of 0.2 and a
    // height of 2, it reaches 1 m sideways and 2 m up and down.
    const float reach = std::max(settings_.agentRadius, settings_.cellSize);
    queryHalfExtents_ = glm::vec3(2.f * reach, settings_.agentHeight, 2.f * reach);

    // The tile cache keeps raw pointers to the allocator, compressor and mesh process, so these
    // must exist before its init() and live as long as it is used.
    allocator_ = std::make_unique<dtTileCacheAlloc>();
    compressor_ = std::make_unique<NavTileCompressor>();
    meshProcess_ = std::make_unique<NavTileMeshProcess>();
    filter_ = std::make_unique<dtQueryFilter>();

    const int layerCount = static_cast<int>(tiles_.layers.size());
    // Bits needed to number the layers: 300 layers round up to 512, which gives 9 bits and leaves
    // 22 - 9 = 13 for polygons, or 8192 per tile. At the limit of 14 bits, 256 polygons per tile
    // remain.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(layerCount))));
    // 32-bit polygon refs: tile bits + polygon bits = 22, the rest is the salt.
    if (tileBits > 14) {
        logError("navmesh: ", layerCount, " tile layers are more than 16384; raise tileSize. No mesh is made");
        return false;
    }

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, ptr(tiles_.boundsMin));
    cacheParams.cs = settings_.cellSize;
    cacheParams.ch = settings_.cellHeight;
    cacheParams.width = settings_.tileSize;
    cacheParams.height = settings_.tileSize;
    cacheParams.walkableHeight = settings_.agentHeight;
    cacheParams.walkableRadius = settings_.agentRadius;
    cacheParams.walkableClimb = settings_.agentMaxClimb;
    cacheParams.maxSimplificationError = settings_.edgeMaxError;
    // Room for exactly the baked layers; carving rebuilds mesh tiles from these and adds no
    // further layers.
    cacheParams.maxTiles = layerCount;
    cacheParams.maxObstacles = settings_.maxObstacles;

    tileCache_.reset(dtAllocTileCache());
    if (!tileCache_) {
        logError("navmesh: out of memory for the tile cache; no mesh is made");
        return false;
    }
    dtStatus status = tileCache_->init(&cacheParams, allocator_.get(), compressor_.get(), meshProcess_.get());
    if (dtStatusFailed(status)) {
        logError("navmesh: the tile cache refused its parameters (", statusText(status), "); no mesh is made");
        return false;
    }

    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, ptr(tiles_.boundsMin));
    meshParams.tileWidth = settings_.tileSize * settings_.cellSize;
    meshParams.tileHeight = settings_.tileSize * settings_.cellSize;
    meshParams.maxTiles = 1 << tileBits;
    // Tile and polygon bits always add up to 22, leaving 10 salt bits, the fewest Detour accepts.
    // Raising either count alone makes its init() fail.
    meshParams.maxPolys = 1 << (22 - tileBits);
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_) {
        logError("navmesh: out of memory for the mesh; no mesh is made");
        return false;
    }
    status = mesh_->init(&meshParams);
    if (dtStatusFailed(status)) {
        logError("navmesh: Detour refused the mesh parameters (", statusText(status), "); no mesh is made");
        return false;
    }

    // The layers go in before any mesh tile is built, because the build below looks up the layers
    // stored for each grid cell.
    for (int i = 0; i < layerCount; ++i) {
        // The layers stay owned here; the tile cache only reads them.
        status = tileCache_->addTile(tiles_.layers[i].data(), static_cast<int>(tiles_.layers[i].size()), 0, nullptr);
        if (dtStatusFailed(status)) {
            logError("navmesh: the tile cache refused layer ", i, " (", statusText(status), "); no mesh is made");
            return false;
        }
    }
    for (int z = 0; z < tiles_.tilesZ; ++z) {
        for (int x = 0; x < tiles_.tilesX; ++x) {
            // Builds every layer stacked at this cell. A cell without layers succeeds and adds
            // nothing, so gaps in the grid are fine.
            status = tileCache_->buildNavMeshTilesAt(x, z, mesh_.get());
            if (dtStatusFailed(status)) {
                logError("navmesh: building tile (", x, ", ", z, ") failed (", statusText(status),
                         "); no mesh is made");
                return false;
            }
        }
    }

    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), settings_.maxSearchNodes))) {
        logError("navmesh: out of memory for ", settings_.maxSearchNodes, " search nodes; no mesh is made");
        return false;
    }
    // Scratch space for findPath() and raycast(), sized once so that queries need not allocate it.
    // Both write here although they are const, so calls on one mesh must not run at the same time.
    pathPolys_.resize(static_cast<std::size_t>(settings_.maxSearchNodes));
    straightPath_.resize(3 * static_cast<std::size_t>(settings_.maxSearchNodes));
    return true;
}

int NavMesh::polygonCount() const {
    int count = 0;
    // The pointer to const matters: Detour's public getTile(int) is the const overload, and the
    // non-const one is private.
    const dtNavMesh* mesh = mesh_.get();
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        // Unused tile places have no header.
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

// Detour reports success with ref 0 when the box holds no polygon, so both are tested. On false,
// `ref` and `nearest` may still hold a rejected answer and must not be used.
bool NavMesh::nearestPoly(const glm::vec3& point, const glm::vec3& halfExtents, std::uint32_t& ref,
                          glm::vec3& nearest) const {
    ref = 0;
    if (!finite(point)) return false;
    const dtStatus status = query_->findNearestPoly(ptr(point), ptr(halfExtents), filter_.get(), &ref, &nearest.x);
    // Detour clamps the search box into each tile's bounds, so it can answer from outside the box.
    return dtStatusSucceed(status) && ref != 0 && withinBox(nearest, point, halfExtents);
}

std::optional<glm::vec3> NavMesh::samplePosition(const glm::vec3& point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.f)) return std::nullopt;
    std::uint32_t ref = 0;
    glm::vec3 nearest(0.f);
    // With maxDistance 2, a point offset by (1.5, 0, 1.5) passes this box search but lies 2.12
    // away, so the distance test below drops it.
    if (!nearestPoly(point, glm::vec3(maxDistance), ref, nearest)) return std::nullopt;
    // The search is a box; the answer is a ball.
    if (glm::distance(point, nearest) > maxDistance) return std::nullopt;
    return nearest;
}

// Snaps both ends to the mesh, finds the polygons between them, then pulls a straight line through
// those to get the corners. `path` is reset first, so a failure leaves no corners from an earlier
// call.
NavPathStatus NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
    path.corners.clear();
    path.status = NavPathStatus::Failed;
    std::uint32_t startRef = 0;
    std::uint32_t endRef = 0;
    glm::vec3 start(0.f);
    glm::vec3 end(0.f);
    if (!nearestPoly(from, queryHalfExtents_, startRef, start) || !nearestPoly(to, queryHalfExtents_, endRef, end))
        return path.status;

    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, ptr(start), ptr(end), filter_.get(), pathPolys_.data(),
                                             &polyCount, static_cast<int>(pathPolys_.size()));
    if (dtStatusFailed(status) || polyCount == 0) return path.status;

    int cornerCount = 0;
    const int maxCorners = static_cast<int>(straightPath_.size() / 3);
    if (dtStatusFailed(query_->findStraightPath(ptr(start), ptr(end), pathPolys_.data(), polyCount,
                                                straightPath_.data(), nullptr, nullptr, &cornerCount, maxCorners)))
        return path.status;
    path.corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(straightPath_[3 * i], straightPath_[3 * i + 1], straightPath_[3 * i + 2]);
    // Detour also succeeds when the goal cannot be reached, returning a path to the polygon it
    // found closest. Such a path is Partial, and its last corner is not the requested end.
    const bool reached = pathPolys_[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path.status;
}

// Casts along the mesh surface from the mesh point nearest to `from`. A start off the mesh or a
// failed query returns the result without `valid` being set.
NavRaycastHit NavMesh::raycast(const glm::vec3& from, const glm::vec3& to) const {
    NavRaycastHit result;
    std::uint32_t startRef = 0;
    glm::vec3 start(0.f);
    if (!finite(to) || !nearestPoly(from, queryHalfExtents_, startRef, start)) return result;
    float t = 0.f;
    glm::vec3 normal(0.f);
    int visited = 0;
    const dtStatus status = query_->raycast(startRef, ptr(start), ptr(to), filter_.get(), &t, &normal.x,
                                            pathPolys_.data(), &visited, static_cast<int>(pathPolys_.size()));
    if (dtStatusFailed(status)) return result;
    result.valid = true;
    // Detour leaves t at a huge value when nothing stops the ray, so t must be brought back to 1
    // before it scales the segment.
    result.hit = t <= 1.f;
    result.fraction = result.hit ? t : 1.f;
    // Interpolated from the snapped start: from x = 0 to x = 10 with t = 0.3 gives x = 3. The
    // height follows the straight segment, not the mesh surface.
    result.position = start + (to - start) * result.fraction;
    result.normal = result.hit ? normal : glm::vec3(0.f);
    return result;
}

// A released slot may still be used while its removal waits for the tile cache, yet its handle
// already finds nothing. The generation test rejects handles from a slot's earlier occupants.
NavMesh::ObstacleSlot* NavMesh::findObstacle(NavObstacleId id) {
    if (!id || id.slot >= obstacles_.size()) return nullptr;
    ObstacleSlot& slot = obstacles_[id.slot];
    return slot.used && !slot.released && slot.generation == id.generation ? &slot : nullptr;
}

const NavMesh::ObstacleSlot* NavMesh::findObstacle(NavObstacleId id) const {
    return const_cast<NavMesh*>(this)->findObstacle(id);
}

NavObstacleId NavMesh::addObstacle(const NavObstacleShape& shape, bool enabled) {
    const bool cylinder = shape.kind == NavObstacleShape::Kind::Cylinder;
    // The comparisons with zero refuse NaN; the finite tests add infinity.
    const bool sized = cylinder ? shape.radius > 0.f && shape.height > 0.f && std::isfinite(shape.radius) &&
                                      std::isfinite(shape.height)
                                : shape.halfExtents.x > 0.f && shape.halfExtents.y > 0.f &&
                                      shape.halfExtents.z > 0.f && finite(shape.halfExtents);
    if (!sized || !finite(shape.position) || !std::isfinite(shape.yaw)) {
        logError("navmesh: obstacle at ", describe(shape.position),
                 " has no usable size or position; it is not added");
        return {};
    }
    std::uint32_t index = 0;
    if (!freeObstacleSlots_.empty()) {
        index = freeObstacleSlots_.back();
        freeObstacleSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(obstacles_.size());
        obstacles_.emplace_back();
    }
    // Taken after emplace_back(), which may move the slots. The generation is deliberately not
    // reset here, or handles to the slot's former obstacle would match again.
    ObstacleSlot& slot = obstacles_[index];
    slot.shape = shape;
    slot.used = true;
    slot.released = false;
    slot.enabled = enabled;
    slot.ref = 0;
    slot.waiting = false;
    syncObstacle(index);
    // The handle is valid even if the obstacle is still waiting or found no place to carve.
    return NavObstacleId{index, slot.generation};
}

bool NavMesh::removeObstacle(NavObstacleId id) {
    ObstacleSlot* slot = findObstacle(id);
    if (!slot) {
        logWarning("navmesh: removeObstacle with an unknown or removed obstacle (slot ", id.slot, "); nothing done");
        return false;
    }
    // Set before the sync, which then wants the obstacle uncarved and recycles the slot once the
    // tile cache has accepted the removal.
    slot->released = true;
    syncObstacle(id.slot);
    return true;
}

bool NavMesh::setObstacleEnabled(NavObstacleId id, bool enabled) {
    ObstacleSlot* slot = findObstacle(id);
    if (!slot) {
        logWarning("navmesh: setObstacleEnabled with an unknown or removed obstacle (slot ", id.slot,
                   "); nothing done");
        return false;
    }
    // Setting the same value again is not always idle: an enabled obstacle that found no free
    // place is tried again.
    slot->enabled = enabled;
    syncObstacle(id.slot);
    return true;
}

// Reports what was asked for, not whether the mesh has been carved yet.
bool NavMesh::obstacleEnabled(NavObstacleId id) const {
    const ObstacleSlot* slot = findObstacle(id);
    return slot && slot->enabled;
}

std::size_t NavMesh::obstacleCount() const {
    return static_cast<std::size_t>(std::count_if(obstacles_.begin(), obstacles_.end(),
                                                  [](const ObstacleSlot& s) { return s.used && !s.released; }));
}

// Brings the tile cache in line with the slot: wanted but without a ref adds, unwanted with a ref
// removes, and otherwise nothing is filed. Re-enabling an obstacle whose removal still waits
// therefore just keeps the existing carving.
void NavMesh::syncObstacle(std::uint32_t index) {
    ObstacleSlot& slot = obstacles_[index];
    const bool carve = slot.used && slot.enabled && !slot.released;
    // Cleared up front and set again only if the tile cache has no room for the request, so
    // disabling an obstacle that was waiting to be added cancels the wait.
    slot.waiting = false;
    if (carve && slot.ref == 0) {
        const NavObstacleShape& shape = slot.shape;
        // The footprint grows by the agent radius because the mesh describes where an agent's
        // centre may go.
        const float grow = settings_.agentRadius;
        // Reaches a little below its base so that a door standing on the floor carves it despite
        // the height quantisation of the layers.
        const float below = 2.f * settings_.cellHeight;
        dtObstacleRef ref = 0;
        dtStatus status = DT_FAILURE;
        glm::vec3 min(0.f);
        glm::vec3 max(0.f);
        if (shape.kind == NavObstacleShape::Kind::Cylinder) {
            // The base sinks by `below` and the height gains as much, so the top stays put: with
            // `below` 0.4, a 2 m cylinder at y = 0 spans -0.4 to 2.
            const glm::vec3 base = shape.position - glm::vec3(0.f, below, 0.f);
            const float radius = shape.radius + grow;
            status = tileCache_->addObstacle(ptr(base), radius, shape.height + below, &ref);
            min = base - glm::vec3(radius, 0.f, radius);
            max = base + glm::vec3(radius, shape.height + below, radius);
        } else {
            // For a box, `position` is the centre. Half of `below` goes into the half height and
            // half lowers the centre, so the bottom alone moves.
            const glm::vec3 half = shape.halfExtents + glm::vec3(grow, 0.5f * below, grow);
            const glm::vec3 center = shape.position - glm::vec3(0.f, 0.5f * below, 0.f);
            if (std::abs(shape.yaw) < 1e-4f) {
                min = center - half;
                max = center + half;
                status = tileCache_->addBoxObstacle(ptr(min), ptr(max), &ref);
            } else {
                status = tileCache_->addBoxObstacle(ptr(center), ptr(half), shape.yaw, &ref);
                // A rough half diagonal that bounds the turned box: half sizes 1 and 3 give 4.23.
                // It serves the tile count below and does not shape the carving.
                const float reach = 1.41f * std::max(half.x, half.z);
                min = center - glm::vec3(reach, half.y, reach);
                max = center + glm::vec3(reach, half.y, reach);
            }
        }
        if (dtStatusSucceed(status)) {
            slot.ref = ref;
            // The add is just queued; the tiles change when update() runs the tile cache.
            pendingTiles_ = true;
            // One entry more than Detour carves per obstacle, so that a count above the limit can
            // be told from one that exactly reaches it.
            dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES + 1];
            int touchedCount = 0;
            tileCache_->queryTiles(ptr(min), ptr(max), touched, &touchedCount, DT_MAX_TOUCHED_TILES + 1);
            if (touchedCount > DT_MAX_TOUCHED_TILES)
                logWarning("navmesh: obstacle at ", describe(shape.position), " spans more than ",
                           DT_MAX_TOUCHED_TILES, " tile layers; it carves only ", DT_MAX_TOUCHED_TILES, " of them");
        } else if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            // The request queue is full, which passes once update() has drained it. Other failures
            // leave `waiting` false, so update() does not repeat them.
            slot.waiting = true;
        } else {
            logError("navmesh: obstacle at ", describe(shape.position), " cannot carve: all ", settings_.maxObstacles,
                     " obstacle places are taken (raise maxObstacles); it stays without effect");
        }
    } else if (!carve && slot.ref != 0) {
        if (dtStatusSucceed(tileCache_->removeObstacle(slot.ref))) {
            slot.ref = 0;
            pendingTiles_ = true;
        } else {
            // The ref is kept, since the retry needs it to name the obstacle.
            slot.waiting = true;
        }
    }
    // The slot is recycled only after the tile cache has taken the removal; earlier reuse would
    // lose the ref of a carved obstacle. The generation skips 0 when it wraps, because 0 means no
    // obstacle.
    if (slot.released && slot.ref == 0 && !slot.waiting) {
        slot.used = false;
        slot.released = false;
        slot.enabled = false;
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        freeObstacleSlots_.push_back(index);
    }
}

void NavMesh::update(float dt) {
    // Retries come before the early return because a successful one sets pendingTiles_.
    for (std::uint32_t i = 0; i < obstacles_.size(); ++i)
        if (obstacles_[i].waiting) syncObstacle(i);
    if (!pendingTiles_) return;
    // Each pass lets Detour rebuild at most one tile, which caps the cost of a call; remaining
    // tiles wait for the next one.
    for (int i = 0; i < kMaxTileRebuildsPerUpdate; ++i) {
        bool done = false;
        const dtStatus status = tileCache_->update(dt, mesh_.get(), &done);
        // Advances even when the rebuild failed, so an answer remembered under an older revision
        // can be recognised as possibly outdated.
        ++revision_;
        if (dtStatusFailed(status))
            logError("navmesh: rebuilding a tile under an obstacle failed (", statusText(status),
                     "); that tile keeps its previous shape");
        if (done) {
            pendingTiles_ = false;
            break;
        }
    }
}

// Waiting obstacles count as unfinished work although no tile may be pending for them. An obstacle
// refused for lack of a place does not wait, so it does not hold this at false.
bool NavMesh::upToDate() const {
    if (pendingTiles_) return false;
    return std::none_of(obstacles_.begin(), obstacles_.end(), [](const ObstacleSlot& s) { return s.waiting; });
}

}  // namespace platform
